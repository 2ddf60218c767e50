/*
 * Reads a main registry file from the account header down to the records. readMainFile resets the
 * totals, has the person and staff indexes built, and lets readHfile pass each element by name to
 * readReestr or readZap. SCHET sets the account period on which later tables depend, and each ZAP
 * works on freshly cleared record tables that CheckZapRelations examines once the nested blocks
 * are read. The totals are compared last, when the cases have been summed.
 */
#include <exception>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"
#include "reading/ValueFormats.h"

namespace flk::reading {

using base::TReesterFlag;

void FormatReading::readMainFile(const xml::Document& document) {
  followHeader(document);
  account_.totalSumma = 0;
  account_.checkTotalSumm = 0;
  account_.maxDate = 0;
  const xml::Node root = xml::rootElement(document);
  const std::size_t count = xml::containerCount(root);
  // The indexes are built from tblL and tblV as they stand now, so the personal-data and staff
  // files must be read before the main file.
  indexPersonsAndStaff();
  // Position 0 is the header. Five elements give the range 1 to 4; an empty root gives last 0,
  // which also keeps count - 1 from wrapping around.
  readHfile(document, 1, count == 0 ? 0 : count - 1);
  // The account's total below is a finding of no record.
  session_.state().position.record.reset();
  // After a cancelled run the sum covers just the cases read so far, and comparing it would report
  // a false mismatch.
  if (account_.totalSumma != account_.checkTotalSumm && !session_.cancelled() &&
      !session_.state().reesterFlags.contains(TReesterFlag::rfPDF)) {
    // An account-level finding: it points at the account's total.
    const xml::Node schet = xml::nodeByName(root, "SCHET");
    const xml::Node summav = xml::nodeByName(schet, "SUMMAV");
    session_.SetCurrentNode(summav ? summav : schet);
    report("Общая сумма реестра:" + platform::formatCurrency(account_.totalSumma) +
               " не совпадает с суммой всех случаев:" +
               platform::formatCurrency(account_.checkTotalSumm),
           JournalCode::Logic);
  }
}

void FormatReading::readHfile(const xml::Document& document, std::size_t first, std::size_t last) {
  base::CheckHost& host = session_.host();
  host.logLine("Обработка записей реестра");
  host.logLine("Найдено записей: " + std::to_string(last));
  std::size_t index = 0;
  for (xml::Node child = xml::rootElement(document).first_child(); child;
       child = child.next_sibling()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    // Positions count elements alone, so comments or text between them do not shift the range,
    // whose two ends are both included.
    const std::size_t position = index++;
    if (position < first) {
      continue;
    }
    if (position > last) {
      break;
    }
    ++session_.state().position.line;
    session_.SetCurrentNode(child);
    if (session_.cancelled()) {
      break;
    }
    const std::string name = child.name();
    if (name == "SCHET") {
      readReestr(child);
    } else if (name == "ZAP") {
      readZap(child);
      host.progress(static_cast<int>(position), static_cast<int>(last));
    } else {
      report(std::string(kUnknownElement) + name, JournalCode::Structure);
    }
    host.processEvents();
  }
}

// An absent MONTH or YEAR is filled from today on its own, while a present but unusable one makes
// the whole period fall back to the current month. YEAR 2021 with MONTH 2 gives 1 February 2021 as
// the period and the end of that month as maxEndDate; MONTH 13 is reported.
void FormatReading::setRegistryPeriod(xml::Node schet) {
  const platform::DateParts today = platform::decodeDate(platform::today());
  const xml::Node monthNode = xml::nodeByName(schet, "MONTH");
  const xml::Node yearNode = xml::nodeByName(schet, "YEAR");
  const auto month = monthNode ? integerText(xml::text(monthNode)) : today.month;
  const auto year = yearNode ? integerText(xml::text(yearNode)) : today.year;
  std::optional<platform::DateTime> start;
  // The range is tested on the long long values, before the casts to int could change an oversized
  // number.
  if (month && year && *month >= 1 && *month <= 12 && *year >= 1 && *year <= 9999) {
    start = platform::tryEncodeDate(static_cast<int>(*year), static_cast<int>(*month), 1);
  }
  if (!start) {
    // The account month stays unknown: the current month stands in, so that the rows chosen by
    // period stay those of current registries.
    start = platform::encodeDate(today.year, today.month, 1);
    report("Период реестра не определён: YEAR=" + xml::text(yearNode) +
               " MONTH=" + xml::text(monthNode) + ". Принят текущий месяц",
           JournalCode::Logic);
  }
  account_.reestrPeriod = *start;
  account_.maxEndDate = platform::endOfMonth(*start);
}

void FormatReading::readReestr(xml::Node node) {
  // The period must be set before the block is walked, because the choice of format rows depends
  // on it.
  setRegistryPeriod(node);
  BlockFormatTable* table = walkBlock(node, BlockKind::SCHET);
  if (table == nullptr) {
    return;
  }
  session_.state().position.line += 4;
  session_.SetCurrentNode(node);
  // An absent amount counts as 0, so a positive SUMMAP without SUMMAV is reported; equal amounts
  // pass, and an amount with no value skips the comparison.
  const auto summap = amountOf(node, "SUMMAP", "0");
  const auto summav = amountOf(node, "SUMMAV", "0");
  if (summap && summav && *summap > *summav) {
    report("Сумма принятая к оплате(" + platform::formatCurrency(*summap) +
               ") превышает сумму выставленную к оплате(" + platform::formatCurrency(*summav) + ")",
           JournalCode::Format);
  }
  checkFLDREC(*table);
}

void FormatReading::readZap(xml::Node node) {
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::ZAP);
  // A missing or non-numeric N_ZAP gives record number 0.
  session_.state().position.record =
      static_cast<int>(integerText(xml::readString(node, "N_ZAP")).value_or(0));
  record_.clear();
  // The index points into chekSluchTbl, which was just emptied, so it must go together with the
  // rows.
  currentSluch_.reset();
  // Without this, a record lacking a patient identifier would be matched to the previous record's
  // patient.
  account_.idPac.clear();
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  ++session_.state().position.line;
  // The first pass checks the direct children as elements of ZAP; this one descends into the
  // nested blocks in document order and fills the record tables.
  forEachElement(node, [&](xml::Node child) {
    const std::string_view name = child.name();
    if (name == "PACIENT") {
      session_.SetCurrentNode(child);
      readPacient(child);
    } else if (name == "SLUCH") {
      session_.SetCurrentNode(child);
      readSluch(child);
    } else if (name == "Z_SL") {
      session_.SetCurrentNode(child);
      readZ_SL(child);
    }
  });
  session_.SetCurrentNode(node);
  try {
    CheckZapRelations();
  } catch (const std::exception&) {
    // An exception ends the relation checks of this record with one finding; the required-element
    // check below still runs and the reading goes on with the next record.
    report("Нарушение структуры записи", JournalCode::Logic);
  }
  checkFLDREC(table);
}

void FormatReading::readPacient(xml::Node node) {
  // Reset ahead of the empty check, so that an empty PACIENT does not keep the previous patient's
  // value.
  VPOLIS = 0;
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::PACIENT);
  account_.polis.clear();
  account_.sPolis.clear();
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  ++session_.state().position.line;
  session_.SetCurrentNode(node);
  checkFLDREC(table);
}

std::optional<platform::Currency> FormatReading::amountOf(xml::Node node, std::string_view element,
                                                          std::string_view defaultText) {
  const xml::Node child = xml::nodeByName(node, element);
  // The default stands in for an absent element; one that is present but empty passes on its own
  // text.
  const std::string text = child ? xml::text(child) : std::string(defaultText);
  return registryAmount(text);
}

}  // namespace flk::reading
