#pragma once

namespace flk::base {

// What the check run sees of a live logical-control object: whether its findings belong to a
// personal-data file (they then carry no record, case or service) and how to stop it.
class LogicalControl {
 public:
  virtual ~LogicalControl() = default;
  virtual bool isPersonalDataFile() const = 0;
  virtual void BreakFLK() = 0;
};

}  // namespace flk::base
