// Compiles a PCRE2 pattern once and matches it against many subjects, for a yes-or-no answer or
// for the text of a named group. Both kinds of match run through one helper and differ in their
// match data: a search borrows a small block kept per thread, a group lookup makes its own, sized
// for the pattern. The width macro must come before pcre2.h, which takes the 8-bit functions from
// it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/Regex.h"

#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace flk::platform {

struct Regex::Compiled {
  // Stays null when compilation fails; pcre2_code_free accepts null, so the throwing constructor
  // still cleans up.
  pcre2_code* code = nullptr;
  ~Compiled() { pcre2_code_free(code); }
};

namespace {

// Owns match data with room for the offsets of each group in the pattern, which a lookup by name
// needs.
struct MatchData {
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

// Match data for a yes-or-no search: one pair of offsets is enough for pcre2_match to tell whether
// there is a match, so one block per thread serves every pattern without an allocation per match.
pcre2_match_data* searchData() {
  thread_local const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create(1, nullptr), &pcre2_match_data_free);
  return data.get();
}

int runMatch(const pcre2_code* code, std::string_view subject, pcre2_match_data* data) {
  return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data,
                     nullptr);
}

}  // namespace

Regex::Regex(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  PCRE2_UTF, &errorCode, &errorOffset, nullptr);
  if (compiled_->code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(errorCode, message, sizeof message);
    throw std::invalid_argument("invalid regular expression at " + std::to_string(errorOffset) +
                                ": " + reinterpret_cast<const char*>(message));
  }
  // The result may be ignored: without JIT code pcre2_match falls back to its interpreter.
  pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::search(std::string_view subject) const {
  // Zero also means a match: PCRE2 returns it when the groups do not fit the single pair of
  // offsets.
  return runMatch(compiled_->code, subject, searchData()) >= 0;
}

std::optional<std::string> Regex::group(std::string_view subject, std::string_view name) const {
  const MatchData match(compiled_->code);
  if (runMatch(compiled_->code, subject, match.data) < 0) {
    return std::nullopt;
  }
  // PCRE2 wants a zero-terminated name, which a string_view does not promise.
  const std::string groupName(name);
  PCRE2_UCHAR* text = nullptr;
  PCRE2_SIZE length = 0;
  if (pcre2_substring_get_byname(match.data, reinterpret_cast<PCRE2_SPTR>(groupName.c_str()), &text,
                                 &length) != 0) {
    return std::nullopt;
  }
  std::string result(reinterpret_cast<const char*>(text), length);
  pcre2_substring_free(text);
  return result;
}

}  // namespace flk::platform
