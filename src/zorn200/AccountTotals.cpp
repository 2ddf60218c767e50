/*
 * Compares the money sums gathered during a walk with one another and with what the account block
 * states, and reports each mismatch through AddError. LegacyCaseTotals works on the sums of one
 * case in caseSums_. GatherAccountTotals feeds the account totals from the raw text of the
 * records. CheckAccountTotals sets the stated sums against the collected ones, so it must run
 * after the totals are complete.
 */
#include <algorithm>

#include "logic/Dates.h"
#include "logic/FlkHelpers.h"
#include "xml/RawElement.h"
#include "zorn200/FlkZorn200.h"

// Sums of a legacy case at its end and the account totals after the walk.
namespace flk::zorn200 {

using base::JournalCode;
namespace {

using logic::dateOf;
using logic::TReesterFlag;
using platform::formatCurrency;
using platform::formatCurrency2;

platform::Currency amountOf(xml::Node schet, const char* name) {
  return platform::currencyOr0(xml::readString(schet, name));
}

}  // namespace

// Needs the finished sums of the case, so it must run after the case's amounts, services and
// sanctions have been captured and before the next case changes them.
void TFlkZorn200::LegacyCaseTotals(xml::Node sluch) {
  const bool insurer = isInsurerKind(fileType_);
  const bool sanctioned = inSanctionedCase(sluch);
  // An insurer's case has to be either paid or sanctioned. This check catches neither, the next
  // one both.
  if (insurer && !sanctioned && !isSluchOpl_) {
    AddError("Случай не оплачен и не отказан", JournalCode::Logic, "");
  }
  if (insurer && sanctioned && isSluchOpl_) {
    AddError("В случае имеются признаки оплаты и отказа одновременно", JournalCode::Logic, "");
  }
  if (!sluch.child("USL")) {
    // With no services to add up, the billed sum stands in for them, so the comparison with
    // services below cannot fail.
    caseSums_.services = caseSums_.billed;
  }
  if (caseSums_.sanctioned != caseSums_.sanctionItems) {
    AddError("Сумма санкций по случаю:" + formatCurrency2(caseSums_.sanctioned) +
                 " отличается от общей суммы санкций :" + formatCurrency2(caseSums_.sanctionItems),
             JournalCode::Logic, "");
  }
  // Applies to periods from 1 January 2017 and only when services add up to more than 0. Billed
  // 1000 against services of 900 gives a row; against 0 it gives none.
  if (caseSums_.billed != caseSums_.services && caseSums_.services > 0 &&
      schetPeriod_ >= dateOf(2017, 1, 1) && xml::readString(sluch, "CODE_MES1") != "1.2.005") {
    AddError("Сумма по случаю:" + formatCurrency2(caseSums_.billed) +
                 " отличается от общей стоимости услуг:" + formatCurrency2(caseSums_.services),
             JournalCode::Logic, "");
  }
  // captureCaseSum and captureCaseSanctions keep the sums of these two kinds of case out of billed
  // and sanctioned, so the balance would not hold for them. For other cases, billed 1000 must
  // equal, say, paid 800 plus sanctioned 200.
  if (insurer && !isSluchPdf_ && !isSluchSmp_ &&
      caseSums_.billed != caseSums_.paid + caseSums_.sanctioned) {
    AddError(
        "Имеются расхождения между суммами по выставленной:" + formatCurrency2(caseSums_.billed) +
            " , принятой :" + formatCurrency2(caseSums_.paid) +
            " и отказанной: " + formatCurrency2(caseSums_.sanctioned),
        JournalCode::Logic, "");
  }
}

// Works on the text of each record without building nodes for it; only the SCHET block comes from
// the parsed document.
void TFlkZorn200::GatherAccountTotals() {
  BeginAccountTotals(xml::rootElement(*xml_).child("SCHET"));
  recordFile_->forEachRecordText([this](std::string_view record) {
    // One pass over the record finds its completed case and that case's children.
    const std::vector<xml::RawChild> children =
        xml::rawChildrenOf(xml::rawContent(record), "Z_SL").value_or(std::vector<xml::RawChild>());
    // A missing child becomes an empty text, so the calls below need no separate case for it.
    const auto text = [](std::optional<std::string_view> child) {
      return child ? xml::rawText(*child) : std::string();
    };
    const auto first = [&](std::string_view name) -> std::optional<std::string_view> {
      const auto found =
          std::find_if(children.begin(), children.end(),
                       [&](const xml::RawChild& child) { return child.name == name; });
      return found == children.end() ? std::nullopt : std::optional(found->content);
    };
    // Called for a record without a Z_SL too, then with two empty texts.
    AddCaseTotals(text(first("SUMV")), text(first("SUMP")));
    // A case may hold several SANK blocks and each one counts, unlike the sums above, where the
    // first child of the name is taken.
    for (const xml::RawChild& child : children) {
      if (child.name == "SANK") {
        AddSanctionTotal(text(xml::firstRawChild(child.content, "S_TIP")),
                         text(xml::firstRawChild(child.content, "S_SUM")));
      }
    }
  });
  SetIsInitSum(true);
}

void TFlkZorn200::CheckAccountTotals() {
  if (isBreak_) {
    return;
  }
  const xml::Node root = xml::rootElement(*xml_);
  const xml::Node schet = root.child("SCHET");
  if (schet) {
    // Stays on SCHET after the return; without that block the earlier node is kept.
    currentNode_ = schet;
  }
  const platform::Currency differenceSmp =
      amountOf(schet, "SUMMAV_SMP") - amountOf(schet, "SUMMAP_SMP");
  const platform::Currency differencePdf =
      amountOf(schet, "SUMMAV_PDF") - amountOf(schet, "SUMMAP_PDF");
  const platform::Currency S = accountSums_.stated.summav;
  const platform::Currency T = totalSum_;
  // The paid sum is taken from an insurer's registry alone.
  const platform::Currency P =
      reesterFlags_.contains(TReesterFlag::rfFromSMO) ? accountSums_.stated.summap : 0;
  const platform::Currency M = accountSums_.stated.sankMek;
  const platform::Currency differenceMain = S - P;
  if (!reesterFlags_.contains(TReesterFlag::rfPDFRee) &&
      isPerCapitaComment(xml::readString(schet, "COMENTS"))) {
    // Included in the flags themselves, so it remains set after this check as well.
    reesterFlags_.include(TReesterFlag::rfPDFRee);
  }
  const bool perCapita = reesterFlags_.contains(TReesterFlag::rfPDFRee);
  // An account sum that is no amount already has its format row; compared as 0, it would be a
  // false figure. An absent one is 0.
  const xml::Node accountSum = schet.child("SUMMAV");
  const bool accountSumRead = !accountSum || platform::readCurrency(xml::text(accountSum));
  if (S != T && !perCapita && accountSumRead) {
    AddError("Сумма " + formatCurrency(S) +
                 " в блоке SCHET не соответствует общей сумме по случаям " + formatCurrency(T) +
                 "\t(см. SCHET->SUMMAV, SLUCH->SUMV)",
             JournalCode::Logic, "");
  }
  // The counterpart of the check above: a per-capita account is not compared with its cases but
  // has to state 0, unless the file name contains "DA" or "DB".
  if (S != 0 && perCapita && fileName_.find("DA") == std::string::npos &&
      fileName_.find("DB") == std::string::npos) {
    AddError(
        "Для реестров с ПДНФ и реестров по ФАП сумма должна быть нулевой (см. SCHET->SUMMAV, "
        "SLUCH->SUMV",
        JournalCode::Logic, "");
  }
  if (P > S) {
    AddError("Сумма к оплате: " + formatCurrency(P) + " больше выставленной суммы: " +
                 formatCurrency(T) + "\t(см. SCHET->SUMMAV,SCHET->SUMMAP)",
             JournalCode::Logic, "");
  }
  // Takes out the sanctions that captureCaseSanctions collected apart: a stated 350 less 100 and
  // 50 leaves 200.
  const platform::Currency N = M - sankSumPdf_ - sankSumSmp_;
  const bool insurerFirstAccount = reesterFlags_.contains(TReesterFlag::rfFromSMO) &&
                                   !reesterFlags_.contains(TReesterFlag::rfIsprSchet);
  // Sanctions above the stated sum leave nothing to pay: S = 100, N = 150 and P = 20 gives a row.
  // With P = 0 the branch below is tried instead.
  if (S - N < 0 && P != 0) {
    if (insurerFirstAccount) {
      AddError("В случае превышения санкциями(" + formatCurrency2(N) + ") выставленной суммы(" +
                   formatCurrency2(S) +
                   "), к оплате представляется сумма 0 (см. SCHET->SUMMAV, SCHET->SANK_MEK, "
                   "SCHET->SANK_MEE, SCHET->SANK_EKMP)",
               JournalCode::Logic, "");
    }
  } else if (insurerFirstAccount && M != differencePdf + differenceSmp + differenceMain) {
    // The stated sanctions must equal stated less paid over all three parts: for differences of
    // 100, 50 and 1000 - 800 = 200, M has to be 350.
    AddError("Предъявленные санкции SANK_MEK=" + formatCurrency2(M) +
                 " не соответствуют имеющимся санкциям в файле " +
                 formatCurrency2(differencePdf + differenceSmp + differenceMain) +
                 " (см. SANK_MEK, SANK_IT)",
             JournalCode::Logic, "");
  }
  const xml::Node declared = root.child("ZGLV").child("SD_Z");
  // zap_ holds distinct numbers, so records numbered 1, 2, 2 count as two. An SD_Z that is no
  // integer is compared as 0.
  if (declared && xml::textAsInteger(declared, 0) != static_cast<long long>(zap_.size())) {
    // The current node moves to SD_Z for this one row and is put back afterwards.
    const xml::Node previous = currentNode_;
    currentNode_ = declared;
    AddError("Фактическое количество записей: " + std::to_string(zap_.size()) +
                 " не совпадает с заявленным (SD_Z): " + xml::text(declared),
             JournalCode::Logic, "");
    currentNode_ = previous;
  }
}

}  // namespace flk::zorn200
