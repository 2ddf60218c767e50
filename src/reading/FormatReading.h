#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/RunContext.h"
#include "nsi/ReferenceData.h"
#include "platform/Currency.h"
#include "platform/Regex.h"
#include "reading/AccountState.h"
#include "reading/BlockFormatTable.h"
#include "reading/BlockFormats.h"
#include "reading/CheckTables.h"
#include "xml/RecordFile.h"
#include "xml/Xml.h"

namespace flk::reading {

using base::JournalCode;

// The window's format reading of personal-data and staff files and of main registry files of the
// versions "2.1" and "3.0": every element of a block is checked against the block's format table,
// values are captured into the working tables, and each record ends with its relation checks.
// Findings go to the run's journal. One object serves every run of a session; it borrows the
// run and the reference data, and keeps the account it follows.
class FormatReading {
 public:
  FormatReading(base::RunContext& session, const nsi::ReferenceData& references);

  // Person loop of a personal-data file: every PERS into tblL. With a record reader, the
  // document is its head and the persons come from the reader; false when one of them turned out
  // unreadable.
  bool readPersonalFile(const xml::Document& document, const xml::RecordFile* records = nullptr);
  // Person loop of a staff file: every PERS into tblV.
  void readStaffFile(const xml::Document& document);
  // Main file of version "2.1" or "3.0": every record, then the account total against the cases.
  void readMainFile(const xml::Document& document);

  void readHfile(const xml::Document& document, std::size_t first, std::size_t last);
  void readReestr(xml::Node node);
  void readZap(xml::Node node);
  void readPacient(xml::Node node);
  void readZ_SL(xml::Node node);
  void readSL(xml::Node node);
  void readSluch(xml::Node node);
  void readKSG_KPG(xml::Node node);
  void readSL_KOEF(xml::Node node);
  void readNAZ(xml::Node node);
  void readDS2_N(xml::Node node);
  void readSANK(xml::Node node);
  void readUsl(xml::Node node);
  void readUslOther(xml::Node node);
  void CollectService(xml::Node node);
  void readLPers(xml::Node node);
  void readVPers(xml::Node node);
  void readDolgnost_list(xml::Node node);

  // Checks one element against the table; the element is the session's current node.
  void chekValue(const std::string& nodNam, const std::string& nodVal, BlockFormatTable& classif);
  // Required elements missing and single elements repeated in the block just read.
  void checkFLDREC(const BlockFormatTable& classif);
  // The relation checks of the record just read.
  void CheckZapRelations();

  const RecordTables& recordTables() const { return record_; }
  const AccountState& account() const { return account_; }
  // A run begins: the previous run's account is forgotten.
  void beginRun() { account_ = {}; }

 private:
  // Type checks of chekValue; the row's limits come from the table.
  void chekValueString(const std::string& name, const std::string& value, const FormatRow& row);
  void chekValueStringWithSpravname(const std::string& name, const std::string& value,
                                    const FormatRow& row);
  void chekValueInt(const std::string& name, const std::string& value, const FormatRow& row);
  void chekValueIntWithSpravname(const std::string& name, const std::string& value,
                                 const FormatRow& row);
  void chekValueFloat(const std::string& name, const std::string& value, const FormatRow& row);
  void chekValueDate(const std::string& name, const std::string& value);
  void chekValueNovor(const std::string& name, const std::string& value);
  void chekValueDocs(const std::string& name, const std::string& value, const FormatRow& row);
  void chekNameValue(const std::string& name, const std::string& value, int maxLen, bool IsOtch,
                     bool IsName);
  void runTypeCheck(const std::string& name, const std::string& value, const FormatRow& row);
  bool findTextInTable(const std::string& findtxt, const nsi::MemTable* table,
                       std::string_view field);
  bool documentMatchesMask(const std::string& name, const std::string& value);

  // Element capture into the working tables (by the file's first letter).
  void captureElement(const std::string& name, const std::string& value);
  void capturePerson(const std::string& name, const std::string& value);
  void capturePatronymic(const std::string& value);
  void otherCheck(const std::string& nodVal, const std::string& nodName);
  void captureCase(SluchRow& row, const std::string& name, const std::string& value);

  // A nested block that is read before it is checked as an element of its outer block.
  struct NestedReader {
    std::string_view name;
    void (FormatReading::*read)(xml::Node);
  };
  // The common block shape up to the element checks: a block without elements is reported and
  // gives null; otherwise the table is prepared and every element child checked (a nested block
  // is read first). The caller makes the block current and checks the table.
  BlockFormatTable* walkBlock(xml::Node node, BlockKind kind,
                              std::span<const NestedReader> nested = {});
  bool reportEmptyBlock(xml::Node node);
  // A block without nested blocks: walked, made current, its table checked.
  void readPlainBlock(xml::Node node, BlockKind kind);
  // A value the reading needs (an amount, a date) is missing or does not convert.
  void reportConversionFailure(std::string_view element, const std::string& value);
  void checkElement(xml::Node child, BlockFormatTable& table);
  int periodKey() const;
  BlockFormatTable& beginTable(BlockKind kind);
  FormatContext formatContext() const;

  // Takes the version of the file's header.
  void followHeader(const xml::Document& document);
  void setRegistryPeriod(xml::Node schet);
  void CheckSlConsistency(xml::Node sl);
  void CheckZslReferral(xml::Node zsl);
  void checkLicence(xml::Node caseNode, xml::Node careNode, bool withKind);
  void countLegacyCase(xml::Node sluch);
  void checkOncologyService(xml::Node service, xml::Node enclosing);
  std::optional<platform::Currency> amountOf(xml::Node node, std::string_view element,
                                             std::string_view defaultText);
  // The date of a child element; a missing (when required) or unreadable date is reported.
  std::optional<platform::DateTime> dateOf(xml::Node node, std::string_view element,
                                           bool required = true);
  std::string referenceType(std::string_view table, const std::string& code) const;

  void checkCaseRelations(const SluchRow& row);
  void checkServiceDates(std::optional<platform::DateTime> DATE_1,
                         std::optional<platform::DateTime> DATE_2,
                         std::optional<platform::DateTime> DATE_IN,
                         std::optional<platform::DateTime> DATE_OUT);
  void checkStaff(const std::string& CODE_MD);
  void checkPaidService(const UslRow& row);
  std::optional<std::size_t> personRow(const std::string& id) const;
  void indexPersonsAndStaff();

  void report(const std::string& text, JournalCode code) { session_.writeLog(text, code); }
  bool personalFile() const;
  bool mainFileCapture() const;
  bool archiveHasT() const;

  base::RunContext& session_;
  const nsi::ReferenceData& references_;
  AccountState account_;

  std::array<BlockFormatTable, kBlockKindCount> tables_;
  RecordTables record_;
  std::optional<std::size_t> currentSluch_;   // row of chekSluchTbl being built
  std::optional<std::size_t> currentPerson_;  // row of tblL or tblV being filled
  int VPOLIS = 0;
  std::vector<long long> OS_SLUCHS;
  int mesServiceCount_ = 0;  // services with a CODE_MES1 in the current stay or case

  std::unordered_map<std::string, std::size_t> personIndex_;
  std::unordered_set<std::string> staffIds_;
  std::unordered_map<std::string, platform::Regex> documentMasks_;
};

}  // namespace flk::reading
