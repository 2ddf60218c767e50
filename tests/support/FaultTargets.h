#pragma once

#include <string_view>

namespace flk::test {

// The registry a named fault of the generator is planted in: the kind and period where the fault
// shows, and enough records to hold what it changes.
struct FaultTarget {
  const char* kind = "H";
  int year = 2025;
  int month = 3;
  int records = 10;
};

// The target of a fault; an H registry of March 2025 for the faults that show in any registry.
FaultTarget faultTarget(std::string_view fault);

}  // namespace flk::test
