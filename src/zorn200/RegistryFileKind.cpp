/*
 * Classifies a registry file by its name alone, without opening it. The name is upper-cased and
 * run against two tables of regular expressions: the first gives a single kind and stops at the
 * first match, the second collects a flag for each matching row. The tables are independent, so a
 * name of unknown kind can still carry flags. A separate text search recognises certain accounts
 * by their comment.
 */
#include "zorn200/RegistryFileKind.h"

#include <array>
#include <vector>

#include "platform/Regex.h"
#include "platform/TextEncoding.h"

namespace flk::zorn200 {
namespace {

using logic::TReesterFlag;

// The expressions are anchored at both ends, which is what makes a plain search a whole-name
// match; a new row needs both anchors too.
struct KindPattern {
  std::string_view pattern;
  RegistryFileKind kind;
};

// Tried in this order; the first whole-name match gives the kind.
constexpr std::array<KindPattern, 8> kKindPatterns = {{
    {R"(^(H|W)W?M\d{6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkHFromMo},
    {R"(^(H|W)S\d{5,6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkHFromSmo},
    {R"(^D[PVOSUFABDE]{1}S\d{5,6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkDispFromSmo},
    {R"(^L[TPVOSUFDRABDE]{0,1}W?[MS]{1}\d{5,6}(T\d{2}|S\d{5,6})_\d{4}\d{1,4}$)", fkPersonal},
    {R"(^D[PVOSUFABDE]{1}M\d{6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkDispFromMo},
    {R"(^TM\d{5,6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkTFromMo},
    {R"(^TS\d{5,6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkTFromSmo},
    {R"(^C[MS]{1}\d{5,6}(T\d{2}|S\d{5})_\d{4}\d{1,4}$)", fkOnco},
}};

struct FlagPattern {
  std::string_view pattern;
  TReesterFlag flag;
};

// Every pattern that matches adds its flag.
constexpr std::array<FlagPattern, 10> kFlagPatterns = {{
    {R"(^(H|T|DP|DV|DO|DS|DU|DF|DD|DE|DF1|DD1|DR1|C)I(S|M).+$)", TReesterFlag::rfIsprSchet},
    {R"(^(H|T|DP|DV|DO|DS|DU|DF|DD|DE|DF1|DD1|DR1|C)(I)?S.+$)", TReesterFlag::rfFromSMO},
    {R"(^(H|T|DP|DV|DO|DS|DU|DF|DD|DE|DF1|DD1|DR1|C)(I)?M.+$)", TReesterFlag::rfFromMo},
    {R"(^(H|T|DP|DV|DO|DS|DU|DF|DD|DE|DF1|DD1|DR1|C)(I)?(S|M)\d{5,6}T.+$)",
     TReesterFlag::rfToTFOMS},
    {R"(^(H|T|DP|DV|DO|DS|DU|DF|DD|DE|DF1|DD1|DR1|C)(I)?(S|M)\d{5,6}S.+$)", TReesterFlag::rfToSMO},
    {R"(^(DP|DV|DO|DS|DU|DF|DD|DR|DF1|DD1|DR1|DA|DB|DD|DE)(I)?(S|M).+$)",
     TReesterFlag::rfDispSchet},
    {R"(^T(S|M).+$)", TReesterFlag::rfVPM},
    {R"(^HW?(S|M).+$)", TReesterFlag::rfReesterSchet},
    {R"(^C(S|M).+$)", TReesterFlag::rfOnk},
    {R"(^HW.+$)", TReesterFlag::rfCovTest},
}};

template <typename Row, std::size_t N>
std::vector<platform::Regex> compileAll(const std::array<Row, N>& rows) {
  // The order of the rows is kept, because the callers use one index for both the compiled
  // expression and its table row.
  std::vector<platform::Regex> compiled;
  compiled.reserve(N);
  for (const Row& row : rows) {
    compiled.emplace_back(row.pattern);
  }
  return compiled;
}

}  // namespace

// For example, "hm090003t09_24011" is upper-cased and matches the first row: H, M, six digits,
// T09, then four digits and one more after the underscore, which gives fkHFromMo. The expressions
// are compiled once, on the first call.
RegistryFileKind fileKindOfName(std::string_view name) {
  static const std::vector<platform::Regex> compiled = compileAll(kKindPatterns);
  const std::string upper = platform::toUpperText(name);
  if (upper.empty()) {
    return fkUnknown;
  }
  for (std::size_t i = 0; i < kKindPatterns.size(); ++i) {
    if (compiled[i].search(upper)) {
      return kKindPatterns[i].kind;
    }
  }
  return fkUnknown;
}

// fkPersonal and fkOnco stay out, since their patterns accept both M and S names and the kind does
// not tell the sender.
bool isInsurerKind(RegistryFileKind kind) {
  return kind == fkHFromSmo || kind == fkDispFromSmo || kind == fkTFromSmo;
}

// The name HM090003T09_24011 gets three flags: rfFromMo from "HM", rfToTFOMS from the T after the
// digits, and rfReesterSchet from the leading H. A name that matches nothing gives an empty set.
logic::TReesterFlags flagsOfFileName(std::string_view name) {
  static const std::vector<platform::Regex> compiled = compileAll(kFlagPatterns);
  const std::string upper = platform::toUpperText(name);
  logic::TReesterFlags flags;
  for (std::size_t i = 0; i < kFlagPatterns.size(); ++i) {
    if (compiled[i].search(upper)) {
      flags.include(kFlagPatterns[i].flag);
    }
  }
  return flags;
}

// Either phrase may stand anywhere in the comment, but letter case and spacing must agree exactly.
bool isPerCapitaComment(std::string_view comment) {
  return comment.find("Реестры медицинской помощи по ПДнФ") != std::string_view::npos ||
         comment.find("Реестры по ФАП") != std::string_view::npos;
}

}  // namespace flk::zorn200
