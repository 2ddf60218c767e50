#pragma once

#include <span>
#include <string>
#include <string_view>

namespace flk::nsi {

// A reference book the program starts without: the rules that ask it are a group the fund may
// not use (the regional books of the older registry format), or it only describes checks (the
// fund's check lists). Its file is the first of the nsi folder matching the book's name followed
// by "*.xml".
struct OptionalBook {
  std::string_view book;
  // What does not happen while the file is missing.
  std::string_view without;
};

// Every optional book. Any other book the loading reads is required.
std::span<const OptionalBook> optionalBooks();
bool isOptionalBook(std::string_view book);

// The file mask of a book read by its name ("T004" -> "T004*.xml").
std::string bookNameMask(std::string_view book);

// What start-up says once about an optional book whose file is missing.
std::string optionalBookAbsentText(const OptionalBook& book);

}  // namespace flk::nsi
