/*
 * Answers three questions from constant tables held in the code: whether an organisation is on a
 * list, whether a service code falls into one of several number runs, and which care profiles go
 * with a bed profile. The functions share no state and can be called in any order. A value that
 * the tables do not hold gives false or an empty view, not an error.
 */
#include "zorn200/RegionalLists.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace flk::zorn200 {
namespace {

constexpr std::array<std::string_view, 8> kUetMoList = {"090003", "090012", "090016", "090029",
                                                        "090030", "090035", "090169", "090190"};

// Unbroken runs of service codes "A01" followed by a five-digit number.
struct CodeRun {
  // Both ends belong to the run: A0106839 and A0106862 are in the first one, A0106863 is not.
  int first;
  int last;
};
constexpr std::array<CodeRun, 3> kMobileBrigadeRuns = {{
    {6839, 6862},
    {9843, 9978},
    {15332, 15557},
}};

struct BedProfile {
  int bed;
  std::string_view profiles;
};

constexpr BedProfile kBedProfileMap[] = {
    {4, "136"}, {5, "136"},  {6, "136,184"}, {9, "4"},    {14, "11"},  {15, "12"},  {16, "14"},
    {17, "16"}, {19, "17"},  {21, "19"},     {22, "20"},  {23, "21"},  {24, "28"},  {26, "29"},
    {28, "29"}, {29, "30"},  {30, "158"},    {31, "158"}, {32, "158"}, {34, "53"},  {35, "53"},
    {38, "54"}, {39, "55"},  {40, "55"},     {41, "56"},  {42, "60"},  {43, "60"},  {44, "60"},
    {45, "60"}, {46, "60"},  {47, "60"},     {48, "60"},  {50, "162"}, {51, "163"}, {52, "65"},
    {55, "68"}, {63, "75"},  {64, "76,166"}, {65, "77"},  {66, "81"},  {67, "81"},  {71, "97"},
    {72, "98"}, {73, "99"},  {74, "100"},    {75, "100"}, {77, "108"}, {79, "112"}, {80, "112"},
    {81, "1"},  {82, "114"}, {84, "116"},    {85, "122"},
};

}  // namespace

bool isUetMo(std::string_view codeMo) {
  return std::find(kUetMoList.begin(), kUetMoList.end(), codeMo) != kUetMoList.end();
}

bool isMobileBrigadeService(std::string_view code) {
  // With the size fixed at 8, five characters remain after the prefix, so the number cannot
  // overflow an int.
  if (code.size() != 8 || !code.starts_with("A01")) {
    return false;
  }
  int number = 0;
  const auto digits = code.substr(3);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first character that is no digit; without the end test A0168x39 would
  // be read as 68.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return false;
  }
  return std::any_of(
      kMobileBrigadeRuns.begin(), kMobileBrigadeRuns.end(),
      [number](const CodeRun& run) { return number >= run.first && number <= run.last; });
}

// A result such as "136,184" for bed profile 6 has to be compared item by item, since a substring
// search would also find "36".
std::string_view allowedCareProfiles(int bedProfile) {
  for (const BedProfile& row : kBedProfileMap) {
    if (row.bed == bedProfile) {
      return row.profiles;
    }
  }
  return {};
}

}  // namespace flk::zorn200
