#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace flk::platform {

// A PCRE2 pattern (UTF mode, JIT when available) compiled once and matched many times.
class Regex {
 public:
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // True when the pattern matches somewhere in the subject (anchors in the pattern hold).
  bool search(std::string_view subject) const;
  // Text of the named group of the first match; none when there is no match or the group is unset.
  std::optional<std::string> group(std::string_view subject, std::string_view name) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace flk::platform
