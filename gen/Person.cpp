/*
 * Builds artificial people whose documents, numbers and dates fit together. makePerson creates a
 * complete person; varyDocument and makeNewborn then overwrite parts of one, so they expect sex or
 * birth to be set already. The randomness comes from the Random passed in, and each draw advances
 * it, so adding, removing or reordering draws shifts the values drawn afterwards for the same
 * seed. The two control-digit functions draw nothing and depend only on their argument.
 */
#include "gen/Person.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace flk::gen {

namespace {

struct NamePair {
  std::string_view male;
  std::string_view female;
};

constexpr std::array<NamePair, 16> kSurnames{{
    {"Иванов", "Иванова"},
    {"Петров", "Петрова"},
    {"Сидоров", "Сидорова"},
    {"Кузнецов", "Кузнецова"},
    {"Попов", "Попова"},
    {"Лайпанов", "Лайпанова"},
    {"Байрамуков", "Байрамукова"},
    {"Соколов", "Соколова"},
    {"Морозов", "Морозова"},
    {"Волков", "Волкова"},
    {"Алиев", "Алиева"},
    {"Тамбиев", "Тамбиева"},
    {"Лебедев", "Лебедева"},
    {"Семёнов", "Семёнова"},
    {"Егоров", "Егорова"},
    {"Котляров", "Котлярова"},
}};

constexpr std::array<std::string_view, 12> kMaleNames{"Александр", "Сергей", "Дмитрий", "Андрей",
                                                      "Алексей",   "Мурат",  "Иван",    "Руслан",
                                                      "Михаил",    "Артём",  "Ислам",   "Николай"};

constexpr std::array<std::string_view, 12> kFemaleNames{"Елена", "Ольга",    "Наталья", "Мадина",
                                                        "Анна",  "Татьяна",  "Ирина",   "Фатима",
                                                        "Мария", "Светлана", "Зарема",  "Юлия"};

// Fathers' names with the patronymic endings the sex check recognises.
constexpr std::array<NamePair, 10> kPatronymics{{
    {"Александрович", "Александровна"},
    {"Сергеевич", "Сергеевна"},
    {"Муратович", "Муратовна"},
    {"Иванович", "Ивановна"},
    {"Петрович", "Петровна"},
    {"Русланович", "Руслановна"},
    {"Николаевич", "Николаевна"},
    {"Андреевич", "Андреевна"},
    {"Михайлович", "Михайловна"},
    {"Викторович", "Викторовна"},
}};

// The result is text so that leading zeros survive, as in a document series 04 07.
std::string digits(Random& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += static_cast<char>('0' + random.between(0, 9));
  }
  return out;
}

// The array needs at least one element: with N = 0 the range in between() would have length zero,
// and its remainder would divide by zero.
template <typename T, std::size_t N>
const T& pickFrom(Random& random, const std::array<T, N>& items) {
  return items[static_cast<std::size_t>(random.between(0, static_cast<long long>(N) - 1))];
}

}  // namespace

// The absolute difference makes the order of the dates irrelevant. 365 days count as 0 years and
// 366 as 1, so the result can differ from the calendar age close to a birthday.
int ageInYears(platform::DateTime from, platform::DateTime to) {
  return static_cast<int>(std::floor(std::fabs(to - from) / 365.25));
}

// Pads the number to nine digits, so it must be non-negative and have no more than nine. The
// digits are weighted 9 down to 1: 112233445 gives 95 and becomes 112-233-445 95, while 999999999
// gives 405, which leaves 1 after division by 101 and becomes 999-999-999 01.
std::string snilsWithControl(long long number) {
  const std::string nine = [&] {
    std::string s = std::to_string(number);
    return std::string(9 - s.size(), '0') + s;
  }();
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    sum += (nine[static_cast<std::size_t>(i)] - '0') * (9 - i);
  }
  if (sum > 101) {
    sum %= 101;
  }
  // A sum of 100 does not fit in two digits, and 101 passes the reduction above unchanged; both
  // are written as 00.
  if (sum == 100 || sum == 101) {
    sum = 0;
  }
  const std::string control = (sum < 10 ? "0" : "") + std::to_string(sum);
  return nine.substr(0, 3) + "-" + nine.substr(3, 3) + "-" + nine.substr(6, 3) + " " + control;
}

// Expects exactly fifteen digits. The odd positions, read from right to left, form a number that
// is doubled and its digits summed; the even positions are added as they are. For 090000000000001
// that is 2 * 10000000 with digit sum 2, plus 9, so 11, and the control digit is 9.
std::string policyWithControl(const std::string& fifteenDigits) {
  const auto d = [&](int k) { return fifteenDigits[static_cast<std::size_t>(k - 1)] - '0'; };
  long long n = 0;
  for (const int k : {15, 13, 11, 9, 7, 5, 3, 1}) {
    n = n * 10 + d(k);
  }
  int s1 = 0;
  for (long long doubled = 2 * n; doubled > 0; doubled /= 10) {
    s1 += static_cast<int>(doubled % 10);
  }
  const int s2 = d(14) + d(12) + d(10) + d(8) + d(6) + d(4) + d(2);
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten, so one digit is
  // appended.
  const int control = (10 - (s1 + s2) % 10) % 10;
  return fifteenDigits + std::to_string(control);
}

void varyDocument(Person& p, Random& random, platform::DateTime onDate, bool withIssue) {
  if (ageInYears(p.birth, onDate) < 18) {
    return;
  }
  if (random.chance(10)) {
    p.documentType = "13";
    // This document has no series, and an empty one makes the file writer leave DOCSER out. The
    // issue date of the earlier document stays.
    p.documentSeries.clear();
    p.documentNumber = std::to_string(random.between(100000000, 999999999));
    p.documentIssuer = "Отделом МВД России по Карачаево-Черкесской Республике";
  }
  // The flag is tested first, so without issue data no random number is drawn here.
  if (withIssue && random.chance(10)) {
    p.policyKind = "2";
    p.temporaryNumber = std::to_string(random.between(100000000, 999999999));
  }
}

void makeNewborn(Person& p, Random& random, platform::DateTime onDate, bool secondTwin) {
  p.birth = onDate - static_cast<double>(random.between(2, 25));
  const platform::DateParts born = platform::decodeDate(p.birth);
  const auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  // A girl born on 5 March 2024 as the second twin gets 2, 05, 03, 24 and 2, so 20503242.
  p.newbornSign = std::to_string(p.sex) + two(born.day) + two(born.month) + two(born.year % 100) +
                  (secondTwin ? "2" : "1");
  Representative& mother = p.representative;
  mother.surname = std::string(pickFrom(random, kSurnames).female);
  mother.name = std::string(pickFrom(random, kFemaleNames));
  mother.patronymic = std::string(pickFrom(random, kPatronymics).female);
  mother.sex = 2;
  // The youngest mother is 20 * 366 = 7320 days old at the birth. Her document is dated 20 *
  // 365.25 = 7305 days after her own birth, so it precedes the child by at least 15 days.
  mother.birth = p.birth - static_cast<double>(random.between(20 * 366, 38 * 365));
  p.withRepresentative = true;
  p.surname.clear();
  p.name.clear();
  p.patronymic.clear();
  // Three codes for the three name parts cleared above; the two must change together.
  p.reliability = {"1", "2", "3"};
  p.documentType = "14";
  p.documentSeries = digits(random, 2) + " " + digits(random, 2);
  p.documentNumber = std::to_string(random.between(100000, 999999));
  p.documentDate = mother.birth + 20 * 365.25;
  p.documentIssuer = "Отделом МВД России по Карачаево-Черкесской Республике";
  p.snils.clear();
}

Person makePerson(Random& random, int index, int minAge, int maxAge, int sex,
                  platform::DateTime onDate) {
  Person p;
  p.id = "P" + std::to_string(1000000 + index);
  p.sex = sex != 0 ? sex : static_cast<int>(random.between(1, 2));
  const auto& surname = pickFrom(random, kSurnames);
  const auto& patronymic = pickFrom(random, kPatronymics);
  p.surname = std::string(p.sex == 1 ? surname.male : surname.female);
  p.name = std::string(p.sex == 1 ? pickFrom(random, kMaleNames) : pickFrom(random, kFemaleNames));
  p.patronymic = std::string(p.sex == 1 ? patronymic.male : patronymic.female);
  // Whole days keep the age safely inside the range whatever the day of the year.
  const auto ageDays = random.between(static_cast<long long>(minAge * 365.25) + 2,
                                      static_cast<long long>((maxAge + 1) * 365.25) - 2);
  // With both ages 18 the draw runs from 6576 to 6937 days, and ageInYears gives 18 at either end.
  p.birth = onDate - static_cast<double>(ageDays);
  const int age = ageInYears(p.birth, onDate);
  if (age >= 14) {
    p.documentType = "14";
    p.documentSeries = digits(random, 2) + " " + digits(random, 2);
    p.documentNumber = std::to_string(random.between(100000, 999999));
    p.documentDate = p.birth + 14 * 365.25 + static_cast<double>(random.between(1, 300));
    p.documentIssuer = "Отделом МВД России по Карачаево-Черкесской Республике";
    // A passport issued after the reference date would be a date from the future.
    p.documentDate = std::min(p.documentDate, onDate - 1);
  } else {
    p.documentType = "3";
    p.documentSeries = "II-ЯЗ";
    p.documentNumber = std::to_string(random.between(100000, 999999));
    p.documentDate = p.birth + static_cast<double>(random.between(5, 40));
    p.documentIssuer = "Отдел ЗАГС Управления ЗАГС Карачаево-Черкесской Республики";
  }
  p.snils = snilsWithControl(random.between(1001998, 999999999));
  // Two fixed digits and 13 random ones make the fifteen that policyWithControl needs.
  p.policy = policyWithControl("09" + digits(random, 13));
  return p;
}

}  // namespace flk::gen
