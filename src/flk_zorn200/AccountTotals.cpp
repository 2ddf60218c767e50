/*
 * Compares amounts gathered while the registry is walked and reports mismatches as logic errors.
 * One routine works on a single SLUCH, weighing its billed, accepted and refused sums against its
 * services and sanctions. The other works on the whole account: it rereads part of SCHET from the
 * document and sets it against totals kept in the fields. Both must run after the captures for
 * their level, because the compared fields hold what those stored.
 */
#include "flk/Dates.h"
#include "flk/FlkHelpers.h"
#include "flk_zorn200/FlkZorn200.h"

// Sums of a legacy case at its end and the account totals after the walk.
namespace flk::zorn200 {

using base::JournalCode;
namespace {

using logic::dateOf;
using logic::TReesterFlag;
using platform::formatCurrency;
using platform::formatCurrency2;

// Takes the same text-to-currency steps as the captures, so both sides of a comparison are
// converted alike.
platform::Currency amountOf(xml::Node schet, const char* name) {
  return logic::toCurrency(logic::ToFloat(xml::readString(schet, name)));
}

}  // namespace

void TFlkZorn200::LegacyCaseTotals(xml::Node sluch) {
  const bool insurer = isInsurerKind(FFileType);
  if (insurer && !FIS_SLUCH_OTK && !FIS_SLUCH_OPL) {
    AddError("Случай не оплачен и не отказан", JournalCode::Logic, "");
  }
  if (insurer && FIS_SLUCH_OTK && FIS_SLUCH_OPL) {
    AddError("В случае имеются признаки оплаты и отказа одновременно", JournalCode::Logic, "");
  }
  // A case without services takes its own sum as the service sum, so the comparison of the two
  // below cannot report it.
  if (!sluch.child("USL")) {
    FUslSummV = FSluchSummV;
  }
  // The left side is the declared SANK_IT, the right side the S_SUM values added up over the
  // case's sanctions.
  if (FSluchSummS != FSankSumm) {
    AddError("Сумма санкций по случаю:" + formatCurrency2(FSluchSummS) +
                 " отличается от общей суммы санкций :" + formatCurrency2(FSankSumm),
             JournalCode::Logic, "");
  }
  // Services that add up to zero are not compared, nor are accounts with a period before 2017.
  if (FSluchSummV != FUslSummV && FUslSummV > 0 && FSchetPeriod >= dateOf(2017, 1, 1) &&
      xml::readString(sluch, "CODE_MES1") != "1.2.005") {
    AddError("Сумма по случаю:" + formatCurrency2(FSluchSummV) +
                 " отличается от общей стоимости услуг:" + formatCurrency2(FUslSummV),
             JournalCode::Logic, "");
  }
  // The split must be exact: billed 100 passes with 70 accepted and 30 refused, but not with 70
  // and 20. PDF and SMP cases are left out because captureCaseSum does not store their billed sum,
  // while captureCasePaid still stores the accepted one.
  if (insurer && !FIsSluchPDF && !FIsSluchSmp && FSluchSummV != FSluchSummP + FSluchSummS) {
    AddError("Имеются расхождения между суммами по выставленной:" + formatCurrency2(FSluchSummV) +
                 " , принятой :" + formatCurrency2(FSluchSummP) +
                 " и отказанной: " + formatCurrency2(FSluchSummS),
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::CheckAccountTotals() {
  if (FIsBreak) {
    return;
  }
  const xml::Node root = xml::rootElement(*FXml);
  const xml::Node schet = root.child("SCHET");
  if (schet) {
    FCurrentNode = schet;
  }
  FSumPDF = amountOf(schet, "SUMMAV_PDF");
  FSumSMP = amountOf(schet, "SUMMAV_SMP");
  const platform::Currency paidPdf = amountOf(schet, "SUMMAP_PDF");
  const platform::Currency paidSmp = amountOf(schet, "SUMMAP_SMP");
  const platform::Currency differenceSmp = FSumSMP - paidSmp;
  const platform::Currency differencePdf = FSumPDF - paidPdf;
  const platform::Currency S = FSchetSumm;
  const platform::Currency T = FTotalSum;
  const platform::Currency P = FSummaP;
  const platform::Currency M = FSummaSank1;
  const platform::Currency differenceMain = S - P;
  // The comment text can also mark the account as per capita. The flag is stored in the shared
  // set, so it stays on after this method, and it must be set before perCapita is read.
  if (!FReesterFlags.contains(TReesterFlag::rfPDFRee) &&
      isPerCapitaComment(xml::readString(schet, "COMENTS"))) {
    FReesterFlags.include(TReesterFlag::rfPDFRee);
  }
  const bool perCapita = FReesterFlags.contains(TReesterFlag::rfPDFRee);
  // An account sum that is no amount already has its format row; compared, it would be a false
  // figure.
  const bool accountSumRead = logic::isMoney(logic::ToFloat(xml::readString(schet, "SUMMAV")));
  // The total includes the SUMV of PDF and SMP cases too, as captureCaseSum adds them before it
  // looks at the case kind.
  if (S != T && !perCapita && accountSumRead) {
    AddError("Сумма " + formatCurrency(S) +
                 " в блоке SCHET не соответствует общей сумме по случаям " + formatCurrency(T) +
                 "\t(см. SCHET->SUMMAV, SLUCH->SUMV)",
             JournalCode::Logic, "");
  }
  if (S != 0 && perCapita && FFileName.find("DA") == std::string::npos &&
      FFileName.find("DB") == std::string::npos) {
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
  // The account sanction also covers PDF and SMP cases, so their shares are taken off before it is
  // held against the main sum. With M = 150, a PDF share of 50 and an SMP share of 0, N is 100; a
  // billed sum of 80 is then exceeded by 20.
  const platform::Currency N = M - FSankSumPDF - FSankSumSMP;
  const bool insurerFirstAccount = FReesterFlags.contains(TReesterFlag::rfFromSMO) &&
                                   !FReesterFlags.contains(TReesterFlag::rfIsprSchet);
  if (S - N < 0 && P != 0) {
    if (insurerFirstAccount) {
      AddError("В случае превышения санкциями(" + formatCurrency2(N) + ") выставленной суммы(" +
                   formatCurrency2(S) +
                   "), к оплате представляется сумма 0 (см. SCHET->SUMMAV, SCHET->SANK_MEK, "
                   "SCHET->SANK_MEE, SCHET->SANK_EKMP)",
               JournalCode::Logic, "");
    }
  } else if (insurerFirstAccount && M != differencePdf + differenceSmp + differenceMain) {
    // The declared sanction must equal what was withheld in all three parts. Main 1000 billed and
    // 900 paid, PDF 200 and 150, SMP 100 and 100 give 100 + 50 + 0, so SANK_MEK has to be 150.
    AddError("Предъявленные санкции SANK_MEK=" + formatCurrency2(M) +
                 " не соответствуют имеющимся санкциям в файле " +
                 formatCurrency2(differencePdf + differenceSmp + differenceMain) +
                 " (см. SANK_MEK, SANK_IT)",
             JournalCode::Logic, "");
  }
  // FZap holds distinct record numbers, so N_ZAP values 1, 2, 2 count as two records against SD_Z.
  // An absent ZGLV or SD_Z gives a null node and skips the check.
  const xml::Node declared = root.child("ZGLV").child("SD_Z");
  if (declared && xml::textAsInteger(declared, 0) != static_cast<long long>(FZap.size())) {
    // The current node is switched for this one message and put back afterwards, so later code
    // finds the node it had before.
    const xml::Node previous = FCurrentNode;
    FCurrentNode = declared;
    AddError("Фактическое количество записей: " + std::to_string(FZap.size()) +
                 " не совпадает с заявленным (SD_Z): " + xml::text(declared),
             JournalCode::Logic, "");
    FCurrentNode = previous;
  }
}

}  // namespace flk::zorn200
