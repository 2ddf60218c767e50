/*
 * Walks a registry file depth first, checking its structure, values and rules. ExecuteFLK settles
 * the file kind, flags, account period and version, because these choose the element tables and
 * rules, and then starts WalkBlock at the root. WalkBlock passes each child to CheckElement, which
 * finds its table row, checks the value or descends into the block through WalkBlock again, and
 * afterwards runs the rules. Occurrences are counted on the way and judged by checkStructure when
 * the block ends. Findings leave through AddError, which takes their position from currentNode_,
 * so that field must be right before any check runs.
 */
#include "zorn200/FlkZorn200.h"
#include "logic/Filled.h"

#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "logic/CaseChecksum.h"
#include "logic/Dates.h"
#include "logic/FlkHelpers.h"
#include "logic/XmlPath.h"
#include "nsi/NsiPak.h"
#include "platform/TextEncoding.h"
#include "zorn200/ElementCatalogue.h"
#include "zorn200/RegionalLists.h"

namespace flk::zorn200 {

using base::JournalCode;
namespace {

using logic::dateOf;
using logic::TReesterFlag;

// From this period on a record holds Z_SL and SL; before it, SLUCH.
constexpr platform::DateTime kCurrentFormatFrom = dateOf(2018, 5, 1);

// Together with std::equal_to<> this lets the table cache be searched by string_view without
// building a std::string for every block.
struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    // The standard guarantees that a string and a view of the same text hash alike, which the
    // mixed lookup depends on.
    return std::hash<std::string_view>{}(text);
  }
};

std::size_t elementCount(xml::Node node) {
  std::size_t count = 0;
  for (xml::Node child = node.first_child(); child; child = child.next_sibling()) {
    // Text and comments between the elements are nodes too and must not be counted.
    count += child.type() == pugi::node_element ? 1 : 0;
  }
  return count;
}

}  // namespace

// Element tables built for one state of the check, by block name (none: block without table).
struct TFlkZorn200::TableCache {
  logic::CatalogueState state;
  std::unordered_map<std::string, std::unique_ptr<logic::ElementTable>, TransparentHash,
                     std::equal_to<>>
      tables;
};

// The document and the journal are held, not owned, so both must outlive the checker. A null
// document is accepted here and makes ExecuteFLK return false.
TFlkZorn200::TFlkZorn200(std::string ID, std::string filename, const xml::Document* xml,
                         const logic::PersonalTable* LTable, nsi::TNsiPak* NsiPak,
                         logic::TCallbFlkProgress ACallback, FlkJournal& journal)
    : TFlk(std::move(filename), LTable, NsiPak, std::move(ACallback)),
      reestrId_(std::move(ID)),
      xml_(xml),
      journal_(journal) {
  SetSchetPeriod(0);
}

TFlkZorn200::~TFlkZorn200() = default;

// Use this rather than assigning codeMo_ directly: isUetMo_ is derived from the code and would
// otherwise go stale.
void TFlkZorn200::SetCODE_MO(const std::string& value) {
  codeMo_ = value;
  isUetMo_ = isUetMo(value);
}

// The bounds are tested from the newest down, so the first one reached decides: March 2020 fails
// the 2022 bound, passes the 2019 one and gets 310.
void TFlkZorn200::SetPeriodVersion(platform::DateTime period) {
  if (period >= dateOf(2022, 1, 1)) {
    version_ = 320;
  } else if (period >= dateOf(2019, 1, 1)) {
    version_ = 310;
  } else if (period >= dateOf(2018, 1, 1)) {
    version_ = 300;
  } else {
    version_ = 210;
  }
}

RegistryFileKind TFlkZorn200::ReturnFileType(const std::string& name) const {
  return fileKindOfName(name);
}

std::string TFlkZorn200::ReturnSLCheckSum(xml::Node ANode) const {
  return logic::SLCheckSum(ANode);
}

// An empty text means the total is not known yet, which also avoids dividing by zero. The share is
// rounded to a whole number: 2 records of 3 give 66.67, shown as 67 %.
std::string TFlkZorn200::GetProgress() const {
  if (totalNodenum_ == 0) {
    return {};
  }
  const double percent = std::nearbyint(100.0 * curNodenum_ / totalNodenum_);
  return "Файл: " + fileName_ + "; Прогресс: " + std::to_string(static_cast<int>(percent)) + " %";
}

// A blank message or the code None is dropped entirely: no row, no count, and the result stays as
// it was. Anything else makes the run's result false.
void TFlkZorn200::AddError(const std::string& msg, JournalCode code, const std::string& ACodest) {
  if (platform::trimmed(msg).empty() || code == JournalCode::None) {
    return;
  }
  ++numOshib_;
  // Set right before each write, because the journal takes the row's position from its current
  // node.
  journal_.SetCurrentNode(currentNode_);
  const std::string text = fileType_ == fkPersonal ? msg + "(ID_PAC=" + patInfo_.id_pac + ")" : msg;
  journal_.writeLog(text, code, this, ACodest);
  isAllOk_ = false;
}

// Returns true only if no finding was written. An unknown file name or an invalid period ends the
// check with a row; a missing document ends it without one. RecordsUnreadable from WalkRecords is
// not caught here and reaches the caller, in which case the closing lines do not run; clearing the
// lists before the walk covers such leftovers.
bool TFlkZorn200::ExecuteFLK() {
  isAllOk_ = true;
  if (xml_ == nullptr) {
    return false;
  }
  fileType_ = fileKindOfName(fileName_);
  if (fileType_ == fkUnknown) {
    AddError("Непредвиденное имя файла " + fileName_ + ". Дальнейшая проверка невозможна.",
             JournalCode::CheckImpossible, "");
    return false;
  }
  detectKindAndFlags();
  sluch_.clear();
  zap_.clear();
  const xml::Node root = xml::rootElement(*xml_);
  // The period has to come first: the reference data date, the version correction below and the
  // choice between the legacy and the current rules all depend on it.
  if (setAccountPeriod()) {
    if (nsiPak_ != nullptr) {
      nsiPak_->SetDateCheck(schetPeriod_);
    }
    SetVersion(xml::readString(root.child("ZGLV"), "VERSION"));
    // Lifts 310 to 312 from November 2019 on, which opens the steps gated by versionAbove311. It
    // must follow SetVersion, which works from the header.
    if (version_ == 310 && schetPeriod_ >= dateOf(2019, 11, 1)) {
      version_ = 312;
    }
    if (recordFile_ != nullptr && fileType_ != fkPersonal && !IsInitSum()) {
      GatherAccountTotals();
    }
    WalkBlock(root);
    CheckAccountTotals();
  }
  // The number of cases is taken from the list before the list is emptied.
  sluchCnt_ = static_cast<int>(sluch_.size());
  sluch_.clear();
  zap_.clear();
  return isAllOk_;
}

// Checks the account header alone. Kind, flags, period and version are not determined here, so the
// walk uses whatever the object already holds. Without a SCHET element nothing is walked and the
// result is true.
bool TFlkZorn200::NodeSchetFLK() {
  isAllOk_ = true;
  if (xml_ == nullptr) {
    return false;
  }
  WalkBlock(xml::rootElement(*xml_).child("SCHET"));
  return isAllOk_;
}

// Flags are only added, so those set before the run stay in force.
void TFlkZorn200::detectKindAndFlags() {
  logic::TReesterFlags flags = reesterFlags_;
  flags.include(flagsOfFileName(fileName_));
  const xml::Node schet = xml::rootElement(*xml_).child("SCHET");
  if (schet && isPerCapitaComment(xml::readString(schet, "COMENTS"))) {
    flags.include(TReesterFlag::rfPDFRee);
  }
  reesterFlags_ = flags;
}

// Account period from SCHET/YEAR and MONTH, else from the _YYMM part of the file name; a
// corrected account belongs to the month before. False (with a row) when no valid period exists.
bool TFlkZorn200::setAccountPeriod() {
  const xml::Node schet = xml::rootElement(*xml_).child("SCHET");
  std::optional<platform::DateTime> period;
  // The node an error row will point to: MONTH when both fields are filled, otherwise SCHET.
  xml::Node blame = schet;
  if (logic::hasFilled(schet, "YEAR") && logic::hasFilled(schet, "MONTH")) {
    blame = schet.child("MONTH");
    // Text that is not a number ends like an impossible month: without a period, and so with the
    // error row below instead of an exception.
    try {
      period = platform::tryEncodeDate(logic::StrToInt(xml::readString(schet, "YEAR")),
                                       logic::StrToInt(xml::readString(schet, "MONTH")), 1);
    } catch (const std::invalid_argument&) {
      period.reset();
    }
    if (logic::hasFilled(schet, "CODE_MO")) {
      SetCODE_MO(xml::readString(schet, "CODE_MO"));
    }
  } else {
    const std::string upper = platform::toUpperText(fileName_);
    // The leading .* is greedy, so the last underscore followed by four digits wins. A name ending
    // in _200312.XML gives year 20 and month 03, hence 1 March 2020.
    static constexpr std::string_view kPattern = R"(^.*_(?<asd>\d{2})(?<m>\d{2}).*$)";
    const std::string year = logic::RegexGroup(upper, kPattern, "asd");
    const std::string month = logic::RegexGroup(upper, kPattern, "m");
    if (!year.empty() && !month.empty()) {
      period = platform::tryEncodeDate(2000 + std::stoi(year), std::stoi(month), 1);
    }
  }
  if (!period) {
    currentNode_ = blame;
    AddError("Некорректный отчетный период счета. Дальнейшая проверка невозможна.",
             JournalCode::CheckImpossible, "");
    return false;
  }
  SetSchetPeriod(*period);
  if (reesterFlags_.contains(TReesterFlag::rfIsprSchet)) {
    const platform::DateParts parts = platform::decodeDate(*period);
    // January has to step back into the previous year: January 2020 becomes December 2019, while
    // March 2020 becomes February 2020.
    SetSchetPeriod(parts.month == 1 ? dateOf(parts.year - 1, 12, 1)
                                    : dateOf(parts.year, parts.month - 1, 1));
  }
  return true;
}

// Returns the table for a block in the present state, or null if it has none; the cache keeps
// ownership. Only the newest cache is compared with the state. Older ones are kept, because blocks
// further up the walk may still be using tables from them.
const logic::ElementTable* TFlkZorn200::BuildElementTable(std::string_view blockName) {
  const logic::CatalogueState state = catalogueState();
  if (tableCaches_.empty() || tableCaches_.back()->state != state) {
    auto cache = std::make_unique<TableCache>();
    cache->state = state;
    tableCaches_.push_back(std::move(cache));
  }
  TableCache& cache = *tableCaches_.back();
  // A stored null is an answer as well: a block without a table is looked up in the catalogue once
  // per cache.
  const auto found = cache.tables.find(blockName);
  if (found != cache.tables.end()) {
    return found->second.get();
  }
  std::unique_ptr<logic::ElementTable> table;
  const BlockCatalogue catalogue = catalogueOf(blockName, state);
  switch (catalogue.source) {
    case BlockSource::None:
      break;
    case BlockSource::Catalogue:
      table = std::make_unique<logic::ElementTable>();
      table->addRows(catalogue.rows, state);
      break;
    case BlockSource::LekPr:
      table = std::make_unique<logic::ElementTable>(LekPrElementTable());
      break;
    case BlockSource::MrUslN:
      table = std::make_unique<logic::ElementTable>(MrUslNElementTable());
      break;
    case BlockSource::MedDev:
      table = std::make_unique<logic::ElementTable>(MedDevElementTable());
      break;
    case BlockSource::LekDose:
      table = std::make_unique<logic::ElementTable>(LekDoseElementTable());
      break;
    case BlockSource::Inj:
      table = std::make_unique<logic::ElementTable>(InjElementTable());
      break;
  }
  // The name is copied into the key because the view points into a document, and a record's
  // document is gone after its turn.
  return cache.tables.emplace(std::string(blockName), std::move(table)).first->second.get();
}

void TFlkZorn200::TickProgress() {
  ++curNodenum_;
  if (onFlkProgressCallback_) {
    onFlkProgressCallback_(*this, GetProgress(), curNodenum_, totalNodenum_);
  }
}

void TFlkZorn200::resetCase() {
  caseSums_ = {};
  notOtkUslCount_ = 0;
}

// Enters a block, visits its children and then judges the block as a whole. A null block or a
// cancelled walk returns at once. A block without a table returns before its children are read, so
// neither they nor its structure are checked.
void TFlkZorn200::WalkBlock(xml::Node block) {
  if (!block || isBreak_) {
    return;
  }
  journal_.processMessages();
  const std::string_view name = block.name();
  const bool personal = fileType_ == fkPersonal;
  if (name == (personal ? "PERS" : "ZAP")) {
    TickProgress();
  }
  // Set once, at the root. Where the records are read from a record file, that file supplies the
  // number.
  if (totalNodenum_ == 0 && name == (personal ? "PERS_LIST" : "ZL_LIST")) {
    totalNodenum_ = static_cast<int>(recordFile_ != nullptr ? recordFile_->rootChildCount()
                                                            : elementCount(block));
  }
  const logic::ElementTable* table = BuildElementTable(name);
  if (table == nullptr) {
    return;
  }
  if (name == "PERS") {
    patInfo_.Clear();
  }
  if (name == "ZAP") {
    // The new-record sign belongs to the record being entered.
    patInfo_.pr_nov.clear();
  }
  currentNode_ = block;
  if (name == "SLUCH" || name == "Z_SL") {
    resetCase();
  }
  if (name == "SLUCH") {
    // A legacy case starts without the conditions, result and outcome of the one before.
    caseUslOk_.clear();
    rslt_.clear();
    ishod_.clear();
  }
  // One counter list per nesting level, reused by all blocks of that level. A single new entry is
  // enough because depth_ rises by one at a time. The pool must be a container whose elements stay
  // in place when it grows at the end: counts is a reference that is still used after deeper
  // blocks have added entries.
  if (counterPool_.size() <= depth_) {
    counterPool_.emplace_back();
  }
  std::vector<int>& counts = counterPool_[depth_];
  counts.assign(table->size(), 0);
  ++depth_;
  for (xml::Node child = block.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      VisitChild(block, child, *table, counts);
    }
  }
  // Records from the record file are walked as further children of the root, with the same
  // counters, so the structure check below counts them too.
  if (recordFile_ != nullptr && block == xml::rootElement(*xml_)) {
    WalkRecords(block, *table, counts);
  }
  --depth_;
  // The children moved the position; findings about the whole block must point to the block again.
  currentNode_ = block;
  if (name == "SLUCH") {
    LegacyCaseTotals(block);
  }
  checkStructure(*table, counts);
  CheckPersonRules(block);
}

void TFlkZorn200::VisitChild(xml::Node block, xml::Node child, const logic::ElementTable& table,
                             std::vector<int>& counts) {
  // While paused, the journal is still given its turn every 20 ms, so that a resume or a cancel
  // can arrive; a cancel ends the wait.
  while (paused_ && !isBreak_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    journal_.processMessages();
  }
  try {
    CheckElement(child, table, counts);
  } catch (const std::exception&) {
    // A failure outside the guarded checks of one child must not stop the walk.
  }
  // Also reached after a swallowed exception, so the position never stays on a finished child.
  currentNode_ = block;
}

void TFlkZorn200::WalkRecords(xml::Node root, const logic::ElementTable& table,
                              std::vector<int>& counts) {
  // Each record's document goes away after its turn; nothing may keep pointing into it.
  const bool read = recordFile_->forEachRecord([&](const xml::Document& record) {
    if (isBreak_) {
      return false;
    }
    // Passing the main document's root as the block makes VisitChild put currentNode_ back on a
    // node that outlives the record; the next line does the same for the journal.
    VisitChild(root, xml::rootElement(record).first_child(), table, counts);
    journal_.SetCurrentNode(root);
    return !isBreak_;
  });
  if (!read) {
    // Thrown outside the catch in VisitChild, so it ends the whole walk instead of being
    // swallowed.
    throw RecordsUnreadable();
  }
}

// Relies on counts[i] belonging to rows[i] of the same table. A required row counted 0 times gives
// a missing element; a row that may not repeat gives one finding for 2 occurrences and also just
// one for 5.
void TFlkZorn200::checkStructure(const logic::ElementTable& table, const std::vector<int>& counts) {
  static constexpr std::string_view kMoSums[] = {"SUMMAV_SMP", "SUMMAV_PDF", "SUMMAV_SDU",
                                                 "SUMMAP_SMP", "SUMMAP_PDF", "SUMMAP_SDU"};
  const auto rows = table.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const logic::ElementRow& row = rows[i];
    if (row.IS_FLD_REQUIRED && counts[i] < 1) {
      const bool moSum =
          std::find(std::begin(kMoSums), std::end(kMoSums), row.NAME) != std::end(kMoSums);
      const std::string text = moSum ? "Нарушение регламентированной структуры файла. Отсутствует "
                                       "обязательное для данной МО поле: "
                                     : "Нарушение регламентированной структуры файла. Отсутствует "
                                       "обязательное поле: ";
      AddError(text + std::string(row.NAME), JournalCode::MissingElement, "");
    }
    if (counts[i] >= 2 && !row.IS_MULTY) {
      AddError("Нарушение регламентированной структуры файла. Многократное повторене поля: " +
                   std::string(row.NAME),
               JournalCode::RepeatedElement, "");
    }
  }
}

// Sets the two case signs when a case element is entered: SLUCH for periods before May 2018, Z_SL
// after. Other elements leave them alone, so they hold until the next case.
void TFlkZorn200::startCase(xml::Node child) {
  const bool legacy = schetPeriod_ < kCurrentFormatFrom;
  if (!logic::hasName(child, legacy ? "SLUCH" : "Z_SL")) {
    return;
  }
  const std::string idsp = xml::readString(child, "IDSP", "0");
  // Read from the main document, not through the parents of child, which may belong to a record's
  // own document.
  const xml::Node schet = xml::rootElement(*xml_).child("SCHET");
  const bool ispr = reesterFlags_.contains(TReesterFlag::rfIsprSchet);
  // IDSP 26 and 27 count for any organisation, 12 only for code 070616. In a corrected account the
  // sign also needs a filled SUMMAV_PDF in the header, just as IDSP 35 below needs SUMMAV_SMP.
  isSluchPdf_ = fileType_ == fkHFromSmo &&
                (idsp == "26" || idsp == "27" || (idsp == "12" && codeMo_ == "070616"));
  if (isSluchPdf_ && ispr) {
    isSluchPdf_ = !xml::readString(schet, "SUMMAV_PDF").empty();
  }
  isSluchSmp_ = fileType_ == fkHFromSmo && idsp == "35";
  if (isSluchSmp_ && ispr) {
    isSluchSmp_ = !xml::readString(schet, "SUMMAV_SMP").empty();
  }
}

// Climbs from the node itself to the nearest SLUCH and lets that one decide. Outside a SLUCH, or
// in a file that is not of an insurer kind, the answer is false.
bool TFlkZorn200::inSanctionedCase(xml::Node node) const {
  if (!isInsurerKind(fileType_)) {
    return false;
  }
  for (; node && node.type() == pugi::node_element; node = node.parent()) {
    if (logic::hasName(node, "SLUCH")) {
      return logic::hasFilled(node, "SANK_IT");
    }
  }
  return false;
}

void TFlkZorn200::CheckElement(xml::Node child, const logic::ElementTable& table,
                               std::vector<int>& counts) {
  if (!child) {
    return;
  }
  currentNode_ = child;
  const logic::NameKey name = logic::nameKey(child.name());
  const CheckedElement checked(*this, child, name);
  // An element missing from the table gets one row and is then left: it is not counted, its
  // content is not walked and no rules run for it.
  const int index = table.find(name);
  if (index < 0) {
    AddError("Нарушение регламентированной структуры файла. Непредвиденный элемент",
             JournalCode::UnexpectedElement, "");
    return;
  }
  const logic::ElementRow& row = table.rows()[static_cast<std::size_t>(index)];
  // Must come before the block is walked, so that the checks inside a case find that case's signs
  // and not those of the previous one.
  startCase(child);
  try {
    if (row.TYPE == logic::vkBlock) {
      WalkBlock(child);
    } else {
      CheckValue(child, row);
    }
  } catch (const std::exception&) {
    AddError("Ошибка обработки формата элемента", JournalCode::Format, "");
  }
  // Counted even when its check failed, so that a malformed element is not reported as missing as
  // well.
  ++counts[static_cast<std::size_t>(index)];
  // Guarded separately, so the rules still run for an element whose value check threw.
  try {
    if (row.TYPE == logic::vkBlock) {
      // A cancelled walk leaves blocks unread; their rules would judge what was never walked.
      if (!isBreak_) {
        CheckBlockRules(child);
      }
    } else {
      CheckElementRules(child);
    }
  } catch (const std::exception&) {
    AddError("Ошибка обработки формата элемента", JournalCode::Format, "");
  }
  if (fileType_ == fkPersonal) {
    FillPatientInfo(child);
  }
  // Done only after the rules of the Z_SL block have run, since they may still need these values;
  // the next case must not inherit them.
  if (logic::isIn(child, "Z_SL", "ZAP")) {
    caseUslOk_.clear();
    rslt_.clear();
    ishod_.clear();
    isSluchOpl_ = false;
  }
  if (logic::isIn(child, "USL", "SL") &&
      (fileType_ == fkDispFromMo || fileType_ == fkDispFromSmo) &&
      xml::readInteger(child, "P_OTK", 0) != 1) {
    ++notOtkUslCount_;
  }
}

// A header element by its full path, its rule and the federal check identifiers the rule raises.
struct TFlkZorn200::HeaderRule {
  std::string_view path;
  void (TFlkZorn200::*rule)(xml::Node);
  logic::CheckIds checks;
};

std::span<const TFlkZorn200::HeaderRule> TFlkZorn200::headerRules() {
  static constexpr auto rows = std::to_array<HeaderRule>({
      {"/ZL_LIST/ZGLV/VERSION", &TFlkZorn200::VersionPeriodRule,
       "002F.00.0011 002F.00.0012 002F.00.0013 002F.00.0014 002F.00.0015 002F.00.0016 "
       "002F.00.0017"},
  });
  return rows;
}

// Gathers the identifiers from the tables the walk itself runs on, so a rule added to one of them
// is reported without further work.
logic::RaisedChecks TFlkZorn200::raisedChecks() {
  logic::RaisedChecks checks = logic::sharedRuleChecks();
  checks.addTable(headerRules());
  addElementStepChecks(checks);
  addBlockEntryChecks(checks);
  return checks;
}

// A personal file gets no element rules here; its first element only fixes maxDate_ at the current
// time, which then holds for the rest.
void TFlkZorn200::CheckElementRules(xml::Node child) {
  if (fileType_ == fkPersonal) {
    if (maxDate_ == 0) {
      maxDate_ = platform::now();
    }
    return;
  }
  // Split once and shared by all runs; entry i belongs to row i of headerRules.
  static const std::vector<logic::PathPattern> paths = [] {
    std::vector<logic::PathPattern> split;
    for (const HeaderRule& row : headerRules()) {
      split.emplace_back(row.path);
    }
    return split;
  }();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].matches(child)) {
      (this->*headerRules()[i].rule)(child);
    }
  }
  // The header rules above run for both formats; from here the period decides. An account for
  // April 2018 goes to the legacy rules, one for May 2018 to the step table.
  if (schetPeriod_ >= kCurrentFormatFrom) {
    CheckCurrentElementRules(child);
  } else {
    CheckLegacyElementRules(child);
  }
}

}  // namespace flk::zorn200
