/*
 * Works out which federal checks in force in a month are among the raised identifiers, and prints
 * the outcome as a readable report or as tab-separated lines. buildCheckCoverage fills one result
 * in two passes: over the check list for the lines and totals, then over the raised identifiers
 * for those the first pass did not count. Both writers only read that result, so their figures
 * agree. The result holds pointers to the checks of the list, so the list must outlive it.
 */
#include "tools/CheckCoverage.h"

#include <cstdio>
#include <map>
#include <ostream>

#include "platform/TextEncoding.h"

namespace flk::tools {
namespace {

std::string periodText(const CheckCoverage& coverage) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", coverage.year, coverage.month);
  return text;
}

// "12,5%" of the covered checks among those in force.
std::string shareText(const CoverageTotal& total) {
  // With nothing in force there is no share to give; dividing 0 by 0 here would print a NaN text
  // instead of the dash.
  if (total.inForce == 0) {
    return "-";
  }
  char text[16];
  // The factor 100.0 makes the arithmetic floating point: 1 covered of 8 in force gives "12.5%",
  // which the next step turns into "12,5%".
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * total.covered / total.inForce);
  std::string share = text;
  // The decimal sign follows the C locale, so there may already be a comma and no point to
  // replace.
  if (const auto dot = share.find('.'); dot != std::string::npos) {
    share[dot] = ',';
  }
  return share;
}

// The text followed by blanks up to the width in characters (UTF-8), or right-aligned.
std::string padded(const std::string& text, std::size_t width, bool right = false) {
  // Widths count characters because Cyrillic letters take two bytes: "Итого" has 5 characters in
  // 10 bytes, so a width of 9 leaves 4 blanks, where counting bytes would leave none.
  const std::size_t characters = platform::utf8Length(text);
  // The sizes are unsigned, so subtracting without the test would wrap to a huge count for a long
  // text. Such a text gets no blanks and is not cut.
  const std::string blanks(width > characters ? width - characters : 0, ' ');
  return right ? blanks + text : text + blanks;
}

void writeTotalLine(std::ostream& out, const CoverageTotal& total) {
  constexpr std::size_t kGroupWidth = 9;
  constexpr std::size_t kBookWidth = 6;
  out << padded(total.group, kGroupWidth) << padded(total.book, kBookWidth)
      << padded(std::to_string(total.inForce), 10, true)
      << padded(std::to_string(total.covered), 12, true) << "  " << shareText(total) << '\n';
}

void writeIdList(std::ostream& out, const std::string& caption,
                 const std::vector<std::string>& ids) {
  out << '\n' << caption << " (" << ids.size() << "):\n";
  for (const std::string& id : ids) {
    out << id << '\n';
  }
}

std::vector<std::string> idsOf(const std::vector<const nsi::FederalCheck*>& checks) {
  std::vector<std::string> ids;
  ids.reserve(checks.size());
  for (const nsi::FederalCheck* check : checks) {
    ids.push_back(check->id);
  }
  return ids;
}

// The seven fields must keep the order of the caption line in writeCoverageTsv; a column added
// here has to be added there too.
void writeTsvLine(std::ostream& out, std::string_view kind, std::string_view id,
                  std::string_view book, std::string_view group, int inForce, int covered,
                  std::string_view element) {
  out << kind << '\t' << id << '\t' << book << '\t' << group << '\t' << inForce << '\t' << covered
      << '\t' << element << '\n';
}

}  // namespace

CheckCoverage buildCheckCoverage(const nsi::FederalCheckList& list, int year, int month,
                                 const std::set<std::string, std::less<>>& raised) {
  CheckCoverage coverage;
  coverage.year = year;
  coverage.month = month;
  coverage.total.group = "Итого";
  const platform::DateTime first = platform::encodeDate(year, month, 1);
  const platform::DateTime last = platform::endOfMonth(first);
  std::map<std::string, CoverageTotal, std::less<>> groups;
  std::map<std::string, CoverageTotal, std::less<>> books;
  for (const nsi::FederalCheck& check : list.checks()) {
    if (!check.inForce(first, last)) {
      continue;
    }
    const bool covered = raised.contains(check.id);
    coverage.checks.push_back({&check, covered});
    // The first check of a group creates its entry with zero counts, and later ones find the same
    // entry; the labels are simply set again to fill a new entry.
    CoverageTotal& group = groups[std::string(check.group())];
    group.group = check.group();
    group.book = check.book;
    CoverageTotal& book = books[check.book];
    book.group = "Всего";
    book.book = check.book;
    // A check in force counts once in its group, once in its book and once in the grand total, so
    // the groups, and likewise the books, add up to the last line.
    for (CoverageTotal* total : {&group, &book, &coverage.total}) {
      ++total->inForce;
      total->covered += covered ? 1 : 0;
    }
  }
  // The maps are ordered by key, which gives the vectors their text order; only the totals are
  // moved out, the keys stay behind.
  for (auto& [name, total] : groups) {
    coverage.groups.push_back(std::move(total));
  }
  for (auto& [name, total] : books) {
    coverage.books.push_back(std::move(total));
  }
  // Raised identifiers that are in force were counted in the first pass, so neither branch takes
  // them. The set holds no duplicates, so an identifier is listed at most once.
  for (const std::string& id : raised) {
    const nsi::FederalCheck* check = list.find(id);
    if (check == nullptr) {
      coverage.unknown.push_back(id);
    } else if (!check->inForce(first, last)) {
      coverage.outOfForce.push_back(check);
    }
  }
  return coverage;
}

void writeCoverageText(const CheckCoverage& coverage, std::ostream& out) {
  out << "Федеральные проверки, действующие в периоде " << periodText(coverage)
      << ", и проверки программы\n\n";
  out << "Группа   Справ.  Действует  Выполняется  Доля\n";
  for (const CoverageTotal& group : coverage.groups) {
    writeTotalLine(out, group);
  }
  for (const CoverageTotal& book : coverage.books) {
    writeTotalLine(out, book);
  }
  writeTotalLine(out, coverage.total);
  out << "\nПроверки (+ выполняется, - не выполняется):\n";
  for (const CoveredCheck& line : coverage.checks) {
    out << (line.covered ? "+ " : "- ") << line.check->id << "  " << line.check->element << '\n';
  }
  writeIdList(out, "Выполняются, но не действуют в периоде", idsOf(coverage.outOfForce));
  writeIdList(out, "Выполняются, но отсутствуют в перечнях Q015 и Q016", coverage.unknown);
}

void writeCoverageTsv(const CheckCoverage& coverage, std::ostream& out) {
  out << "Вид\tИдентификатор\tСправочник\tГруппа\tДействует\tВыполняется\tЭлемент\n";
  for (const CoveredCheck& line : coverage.checks) {
    const nsi::FederalCheck& check = *line.check;
    // The fixed 1 holds because only checks in force enter coverage.checks. The outOfForce lines
    // carry 0 and 1 instead: not in force, yet raised.
    writeTsvLine(out, "проверка", check.id, check.book, check.group(), 1, line.covered ? 1 : 0,
                 check.element);
  }
  for (const CoverageTotal& group : coverage.groups) {
    writeTsvLine(out, "группа", "", group.book, group.group, group.inForce, group.covered, "");
  }
  for (const CoverageTotal& book : coverage.books) {
    writeTsvLine(out, "справочник", "", book.book, "", book.inForce, book.covered, "");
  }
  writeTsvLine(out, "итого", "", "", "", coverage.total.inForce, coverage.total.covered, "");
  for (const nsi::FederalCheck* check : coverage.outOfForce) {
    writeTsvLine(out, "не действует", check->id, check->book, check->group(), 0, 1, check->element);
  }
  for (const std::string& id : coverage.unknown) {
    // No check is known for these, so the group is cut from the identifier: the text before the
    // first dot, or all of it when there is no dot, since substr accepts npos as a length.
    writeTsvLine(out, "вне перечней", id, "", std::string_view(id).substr(0, id.find('.')), 0, 1,
                 "");
  }
}

}  // namespace flk::tools
