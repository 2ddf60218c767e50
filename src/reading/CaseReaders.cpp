/*
 * Reads the case blocks, both Z_SL with its nested SL and the legacy SLUCH, and applies rules that
 * span several elements of a case. A reader first walks its children, which checks them against
 * the block's format table and runs the nested readers, and only then calls checkFLDREC and the
 * cross-element checks. The per-case values account_.currentSumma and mesServiceCount_ are zeroed
 * before the walk and used after it. Case amounts accumulate in account_.checkTotalSumm and case
 * counts in the session's numSluch.
 */
#include <algorithm>
#include <array>

#include "platform/Currency.h"
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"

namespace flk::reading {
namespace {

constexpr int k20180501 = 20180501;

// Referral data that planned and urgent in-patient care must carry.
struct ReferralRule {
  // Matched as text, so the whole string must be equal, whereas USL_OK is converted to a number
  // and tested against the range below, both ends included.
  std::string_view FOR_POM;
  long long uslOkFrom;
  long long uslOkTo;
  std::string_view element;
  std::string_view text;
};

// One row per required element, so a case can break two rules at once: FOR_POM 3 with USL_OK 2 and
// neither NPR_MO nor NPR_DATE gives two messages, while FOR_POM 2 with USL_OK 2 gives none because
// that range is 1 to 1.
constexpr std::array<ReferralRule, 4> kReferralRules = {{
    {"3", 1, 2, "NPR_MO",
     "При плановой медицинской помощи в условиях стационара и дневного стационара, обязательно "
     "заполнение поля \"Код МО, направившей на лечение\" (NPR_MO)"},
    {"3", 1, 2, "NPR_DATE",
     "При плановой медицинской помощи в условиях стационара и дневного стационара, обязательно "
     "заполнение поля \"Дата направления на лечение\" (NPR_DATE)"},
    {"2", 1, 1, "NPR_MO",
     "При неотложной медицинской помощи в условиях стационара, обязательно заполнение поля \"Код "
     "МО, направившей на лечение\" (NPR_MO)"},
    {"2", 1, 1, "NPR_DATE",
     "При неотложной медицинской помощи в условиях стационара, обязательно заполнение поля, "
     "\"Дата направления на лечение\" (NPR_DATE)"},
}};

}  // namespace

void FormatReading::readZ_SL(xml::Node node) {
  static constexpr NestedReader kNested[] = {{"SL", &FormatReading::readSL}};
  BlockFormatTable* table = walkBlock(node, BlockKind::Z_SL, kNested);
  if (table == nullptr) {
    return;
  }
  // The walk leaves the current node on the last child, so it is put back on the block before the
  // checks that concern the block as a whole.
  session_.SetCurrentNode(node);
  checkFLDREC(*table);
  CheckZslReferral(node);
}

void FormatReading::readSL(xml::Node node) {
  static constexpr NestedReader kNested[] = {
      {"KSG_KPG", &FormatReading::readKSG_KPG}, {"NAZ", &FormatReading::readNAZ},
      {"DS2_N", &FormatReading::readDS2_N},     {"SANK", &FormatReading::readSANK},
      {"USL", &FormatReading::readUsl},
  };
  // Both values must start from zero before walkBlock descends into the USL children, otherwise
  // the previous case would leak into the comparison in CheckSlConsistency.
  account_.currentSumma = 0;
  mesServiceCount_ = 0;
  BlockFormatTable* table = walkBlock(node, BlockKind::SL, kNested);
  // An SL without child elements stops here: walkBlock has already reported it, and it is neither
  // counted in numSluch nor added to the total.
  if (table == nullptr) {
    return;
  }
  session_.SetCurrentNode(node);
  // PROFIL comes from the SL itself, but USL_OK, VIDPOM and IDCASE are read from its parent.
  checkLicence(node, node.parent(), true);
  ++session_.state().numSluch;
  session_.SetCurrentNode(node);
  checkFLDREC(*table);
  CheckSlConsistency(node);
}

// Must run after the SL walk, because it compares SUM_M with the finished account_.currentSumma.
// The sum check applies under any parent; the checks after it apply only inside Z_SL.
void FormatReading::CheckSlConsistency(xml::Node sl) {
  const xml::Node enclosing = sl.parent();
  if (const auto sumM = amountOf(sl, "SUM_M", "")) {
    // The declared amount enters the total even when it disagrees with the services. With SUM_M
    // 1500 and currentSumma 1400 the total grows by 1500; the mismatch is reported if USL_OK is
    // absent, not a number or 0, but not if it is 3.
    account_.checkTotalSumm = platform::addCurrency(account_.checkTotalSumm, *sumM);
    const long long uslOk = integerText(xml::readString(enclosing, "USL_OK")).value_or(0);
    if (*sumM != account_.currentSumma && uslOk == 0) {
      report("Сумма случая:" + platform::formatCurrency(*sumM) +
                 " не совпадает с суммой всех услуг:" +
                 platform::formatCurrency(account_.currentSumma),
             JournalCode::Logic);
    }
  } else {
    reportConversionFailure("SUM_M", xml::readString(sl, "SUM_M"));
  }
  if (std::string_view(enclosing.name()) != "Z_SL") {
    return;
  }
  const std::string uslOk = xml::readString(enclosing, "USL_OK");
  if ((uslOk == "3" || uslOk == "4") && !xml::nodeByName(xml::nodeByName(enclosing, "SL"), "USL")) {
    report(
        "Не найден блок USL, при условии оказания МП по кодам 3 и 4, поле USL обязательно для "
        "заполнения",
        JournalCode::Logic);
  }
  const xml::Node versSpec = xml::nodeByName(sl, "VERS_SPEC");
  // An absent VERS_SPEC is accepted. The current node moves to the element for the report and
  // returns to the case afterwards.
  if (versSpec && xml::text(versSpec) != "V021") {
    session_.SetCurrentNode(versSpec);
    report("Допускается использование только V021", JournalCode::Logic);
    session_.SetCurrentNode(sl);
  }
}

// Applies kReferralRules to one Z_SL. Nothing is checked when the period key is below k20180501,
// when FOR_POM is absent or when USL_OK is not an integer; a period key equal to the constant is
// already checked.
void FormatReading::CheckZslReferral(xml::Node zsl) {
  const xml::Node forPom = xml::nodeByName(zsl, "FOR_POM");
  if (periodKey() < k20180501 || !forPom) {
    return;
  }
  const auto uslOk = integerText(xml::readString(zsl, "USL_OK"));
  if (!uslOk) {
    return;
  }
  const std::string form = xml::text(forPom);
  for (const ReferralRule& rule : kReferralRules) {
    if (form == rule.FOR_POM && *uslOk >= rule.uslOkFrom && *uslOk <= rule.uslOkTo &&
        !xml::nodeByName(zsl, rule.element)) {
      report(std::string(rule.text), JournalCode::Logic);
    }
  }
}

// Looks up a K008 entry for the combination of organisation, profile, conditions and kind of care.
// withKind changes only the wording of the message, since VIDPOM is part of the key either way.
void FormatReading::checkLicence(xml::Node caseNode, xml::Node careNode, bool withKind) {
  const std::string profil = xml::readString(caseNode, "PROFIL");
  const std::string uslOk = xml::readString(careNode, "USL_OK");
  const std::string vidpom = xml::readString(careNode, "VIDPOM");
  // The order of the parts must match the K008 keys. PROFIL 97, USL_OK 3 and VIDPOM 1 give a key
  // ending in ",97,3,1"; codeMo is captured earlier from CODE_MO of SCHET by otherCheck.
  const std::string key = session_.state().codeMo + "," + profil + "," + uslOk + "," + vidpom;
  const nsi::TNsiPak* books = references_.nsiPak();
  // Without the reference books, or without K008 among them, licences stays null and the case is
  // reported as having no licence.
  const nsi::TNsi* licences = books == nullptr ? nullptr : books->book("K008");
  if (licences != nullptr && licences->isHaveVal(key)) {
    return;
  }
  const std::string idcase = xml::readString(careNode, "IDCASE");
  if (withKind) {
    report("Отсутствует лицензия на оказание помощи по профилю " + profil +
               " для условий оказания " + uslOk + " и виду МП " + vidpom + " в случае " + idcase,
           JournalCode::Logic);
  } else {
    report("Отсутствует лицензия на оказание помощи по профилю " + profil +
               " для условий оказания " + uslOk + " в случае " + idcase,
           JournalCode::Logic);
  }
}

// Walks the children twice, unlike walkBlock: services are read first so that their number is
// known when the row is created, then the child elements are checked against the SLUCH table and
// captured into that row. The counting, licence and SUMV steps at the end run even for an empty
// block.
void FormatReading::readSluch(xml::Node node) {
  OS_SLUCHS.clear();
  account_.currentSumma = 0;
  mesServiceCount_ = 0;
  if (!reportEmptyBlock(node)) {
    BlockFormatTable& table = beginTable(BlockKind::SLUCH);
    session_.state().position.lineBeforeService = session_.state().position.line;
    // An IDCASE that is not an integer is recorded as 0.
    session_.state().position.caseId =
        static_cast<int>(integerText(xml::readString(node, "IDCASE")).value_or(0));
    int uslCount = 0;
    forEachElement(node, [&](xml::Node child) {
      const std::string_view name = child.name();
      if (name == "USL_OTHER") {
        session_.SetCurrentNode(child);
        readUslOther(child);
      } else if (name == "USL") {
        session_.SetCurrentNode(child);
        readUsl(child);
        ++uslCount;
      }
    });
    // The row is kept as an index, not a reference, because growing the vector may move its
    // elements.
    const std::size_t row = record_.chekSluchTbl.size();
    record_.chekSluchTbl.push_back({});
    record_.chekSluchTbl[row].ID_PAC = account_.idPac;
    record_.chekSluchTbl[row].USL_COUNT = uslCount;
    // otherCheck stores SLUCH fields only while this is set, so it must be assigned before the
    // second walk and is reset after it.
    currentSluch_ = row;
    forEachElement(node, [&](xml::Node child) { checkElement(child, table); });
    session_.SetCurrentNode(node);
    checkFLDREC(table);
    record_.chekSluchTbl[row].MES_COUNT = mesServiceCount_;
    currentSluch_.reset();
    ++session_.state().position.line;
    session_.SetCurrentNode(node);
  }
  countLegacyCase(node);
  checkLicence(node, node, false);
  if (const auto sumv = amountOf(node, "SUMV", "")) {
    account_.checkTotalSumm = platform::addCurrency(account_.checkTotalSumm, *sumv);
  } else {
    reportConversionFailure("SUMV", xml::readString(node, "SUMV"));
  }
}

// Adds the case to numSluch. In-patient cases (USL_OK 1) without VID_HMP count once per
// mesServiceCount_, but at least once: a count of 3 adds 3, a count of 0 adds 1. Other cases add
// 1. It needs the services to have been read already.
void FormatReading::countLegacyCase(xml::Node sluch) {
  const long long uslOk = integerText(xml::readString(sluch, "USL_OK")).value_or(0);
  if (uslOk == 1 && !xml::nodeByName(sluch, "VID_HMP")) {
    session_.state().numSluch += std::max(1, mesServiceCount_);
  } else {
    ++session_.state().numSluch;
  }
}

void FormatReading::readKSG_KPG(xml::Node node) {
  static constexpr NestedReader kNested[] = {{"SL_KOEF", &FormatReading::readSL_KOEF}};
  if (BlockFormatTable* table = walkBlock(node, BlockKind::KSG_KPG, kNested)) {
    session_.SetCurrentNode(node);
    checkFLDREC(*table);
  }
}

void FormatReading::readSL_KOEF(xml::Node node) {
  readPlainBlock(node, BlockKind::SL_KOEF);
}
void FormatReading::readNAZ(xml::Node node) {
  readPlainBlock(node, BlockKind::NAZ);
}
void FormatReading::readDS2_N(xml::Node node) {
  readPlainBlock(node, BlockKind::DS2_N);
}
void FormatReading::readSANK(xml::Node node) {
  readPlainBlock(node, BlockKind::SANK);
}

// Reads a block that has no nested readers. For an empty block walkBlock returns null, so the
// empty-block message is not followed by one for each mandatory field.
void FormatReading::readPlainBlock(xml::Node node, BlockKind kind) {
  if (BlockFormatTable* table = walkBlock(node, kind)) {
    session_.SetCurrentNode(node);
    checkFLDREC(*table);
  }
}

void FormatReading::reportConversionFailure(std::string_view element, const std::string& value) {
  report("Ошибка преобразования значения элемента " + std::string(element) + "=" + value,
         JournalCode::Logic);
}

}  // namespace flk::reading
