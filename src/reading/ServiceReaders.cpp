/*
 * Reads the two kinds of service block, USL and USL_OTHER, into rows of the current record. A
 * reader leaves at once on an empty block; otherwise it starts a format table, checks the child
 * elements against it, collects the service and closes with checkFLDREC on the same table.
 * CollectService chooses the row table by amount and block kind, adds paid services to the
 * account's running sum, and from period key 20180901 on also runs the oncology rules, which
 * report findings but store nothing.
 */
#include "platform/Currency.h"
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"
#include "reading/ReferenceKeys.h"
#include "reading/ValueFormats.h"

namespace flk::reading {
namespace {

constexpr int k20180701 = 20180701;
constexpr int k20180901 = 20180901;

}  // namespace

void FormatReading::readUsl(xml::Node node) {
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::USL);
  // The service number is set before the children are checked, so session state already points at
  // this service while they are. A NUM that is not an integer gives 0.
  session_.state().position.service =
      static_cast<int>(integerText(xml::readString(node, "NUM")).value_or(0));
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  CollectService(node);
  ++session_.state().position.line;
  session_.SetCurrentNode(node);
  checkFLDREC(table);
  // Only USL blocks with a filled CODE_MES1 are counted; readUslOther leaves both this counter and
  // the service number alone.
  if (!xml::readString(node, "CODE_MES1").empty()) {
    ++mesServiceCount_;
  }
}

void FormatReading::readUslOther(xml::Node node) {
  if (reportEmptyBlock(node)) {
    return;
  }
  BlockFormatTable& table = beginTable(BlockKind::USL_OTHER);
  forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
  CollectService(node);
  ++session_.state().position.line;
  session_.SetCurrentNode(node);
  checkFLDREC(table);
}

void FormatReading::CollectService(xml::Node node) {
  const std::string_view kind = node.name();
  if (kind != "USL" && kind != "USL_OTHER") {
    return;
  }
  session_.SetCurrentNode(node);
  // The period decides the layout: from key 20180701 on the amount is read from SUMV_USL and
  // USL_OK lies one level higher, in the parent of the enclosing element; earlier, the amount is
  // in SUMMA and USL_OK in the enclosing element itself.
  const bool currentFormat = periodKey() >= k20180701;
  const xml::Node enclosing = node.parent();
  const std::string_view amountElement = currentFormat ? "SUMV_USL" : "SUMMA";
  const auto amount = amountOf(node, amountElement, "0");
  // An unreadable amount yields a report but no row and no addition to the sum; the oncology rules
  // below still run.
  if (!amount) {
    reportConversionFailure(amountElement, xml::readString(node, amountElement));
  } else if ((*amount == 0 && currentFormat) || kind == "USL_OTHER") {
    UslOtherRow row;
    row.DATE_1 = dateOf(enclosing, "DATE_1");
    row.DATE_2 = dateOf(enclosing, "DATE_2");
    row.CODE_MD = xml::readString(node, "CODE_MD");
    // The false makes the date optional: an empty DATE_IN passes silently, whereas an empty DATE_1
    // above is reported as a conversion failure.
    row.DATE_IN = dateOf(node, "DATE_IN", false);
    row.DATE_OUT = dateOf(node, "DATE_OUT", false);
    row.CODE_USL = xml::readString(node, "CODE_USL");
    row.CODE_USL_TYPE = referenceType("tblV001", row.CODE_USL);
    record_.chekUslOtherTbl.push_back(std::move(row));
  } else {
    account_.currentSumma = platform::addCurrency(account_.currentSumma, *amount);
    UslRow row;
    row.USL_OK = xml::readString(currentFormat ? enclosing.parent() : enclosing, "USL_OK");
    row.DATE_1 = dateOf(enclosing, "DATE_1");
    row.DATE_2 = dateOf(enclosing, "DATE_2");
    row.CODE_MD = xml::readString(node, "CODE_MD");
    row.DATE_IN = dateOf(node, "DATE_IN", false);
    row.DATE_OUT = dateOf(node, "DATE_OUT", false);
    row.CODE_MES1 = xml::readString(node, "CODE_MES1");
    row.CODE_MES1_TYPE = referenceType("tblV001_M", row.CODE_MES1);
    row.CODE_USL = xml::readString(node, "CODE_USL");
    row.CODE_USL_TYPE = referenceType("tblV001", row.CODE_USL);
    // The amount is written back from the parsed value, so the row holds one uniform notation
    // rather than the registry's own.
    row.SUMMA = platform::formatCurrency(*amount);
    row.DS = xml::readString(node, "DS");
    row.DOLGNOST = xml::readString(node, "DOLGNOST");
    record_.chekUslTbl.push_back(std::move(row));
  }
  if (periodKey() >= k20180901) {
    checkOncologyService(node, enclosing);
  }
}

// Applies two independent groups of rules, the first on ONK_USL/USL_TIP and the second on NAPR. A
// USL_TIP that is present but not an integer ends the whole check, so the NAPR rules are then not
// reached.
void FormatReading::checkOncologyService(xml::Node service, xml::Node enclosing) {
  const xml::Node onkUsl = xml::nodeByName(service, "ONK_USL");
  if (const xml::Node uslTipNode = xml::nodeByName(onkUsl, "USL_TIP")) {
    const auto uslTip = integerText(xml::text(uslTipNode));
    if (!uslTip) {
      return;
    }
    // SOD is looked for under the ONK_SL of the enclosing element, not under the service, so one
    // dose there satisfies all services in that element.
    if ((*uslTip == 3 || *uslTip == 4) &&
        !xml::nodeByName(xml::nodeByName(enclosing, "ONK_SL"), "SOD")) {
      report(
          "При проведении лучевой или химиолучевой терапии (USL_TIP=3,4) обязательно заполнение "
          "поля \"Суммарная очаговая доза\" (ONK_SL/SOD)",
          JournalCode::Logic);
    }
    if (*uslTip == 1 && xml::nodeByName(onkUsl, "LUCH_TIP")) {
      report("Поле \"Тип лучевой терапии\" (LUCH_TIP), не подлежит заполнению если USL_TIP=1",
             JournalCode::Logic);
    }
    if (*uslTip != 1 && xml::nodeByName(onkUsl, "HIR_TIP")) {
      report(
          "Поле \"Тип хирургического лечения\" (HIR_TIP), не подлежит заполнению если USL_TIP "
          "не 1",
          JournalCode::Logic);
    }
  }
  const xml::Node napr = xml::nodeByName(service, "NAPR");
  if (!napr) {
    return;
  }
  const xml::Node metIssl = xml::nodeByName(napr, "MET_ISSL");
  // NAPR_V is compared as text, so 3 matches and 03 does not.
  if (xml::readString(napr, "NAPR_V") == "3") {
    if (metIssl) {
      const auto method = integerText(xml::text(metIssl));
      if (!method) {
        return;
      }
      if (*method < 1 || *method > 4) {
        report(
            "В поле \"Метод диагностического исследования\" (MET_ISSL) стоят недопустимые "
            "значения",
            JournalCode::Logic);
      }
    } else {
      report(
          "При направлении на дообследование (NAPR_V=3) \"Метод диагностического исследования\" "
          "(MET_ISSL) обязательно для заполнения",
          JournalCode::Logic);
    }
  }
  // This rule does not depend on NAPR_V: a MET_ISSL that is present calls for NAPR_USL even when
  // NAPR_V is 1.
  if (metIssl && !xml::nodeByName(napr, "NAPR_USL")) {
    report(
        "Поле \"Медицинская услука (код), указанная в направлении\" (NAPR_USL) обязательно для "
        "заполнения при заполнении поля \"Метод диагностического исследования (MET_ISSL)",
        JournalCode::Logic);
  }
}

// Returns no date for unreadable text, and reports it unless the date is optional and the text
// empty. A missing element is treated like an empty one.
std::optional<platform::DateTime> FormatReading::dateOf(xml::Node node, std::string_view element,
                                                        bool required) {
  const xml::Node child = xml::nodeByName(node, element);
  const std::string text = child ? xml::text(child) : std::string();
  const auto date = registryDate(text);
  if (!date && (required || !text.empty())) {
    reportConversionFailure(element, text);
  }
  return date;
}

// An empty result covers three cases alike: the table is not available, the code is empty, or the
// code has no row. None of them is reported here.
std::string FormatReading::referenceType(std::string_view table, const std::string& code) const {
  const nsi::MemTable* reference = references_.NSInm(table);
  if (reference == nullptr || code.empty()) {
    return {};
  }
  const auto row = reference->findRow(referenceKeyField(*reference, "ID"), code);
  return row ? reference->text(*row, "TYPE") : std::string();
}

}  // namespace flk::reading
