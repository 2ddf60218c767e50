/*
 * Fills a reference book from its XML file. The book's name leads to a file name, the folder
 * supplies the parsed document, and the name then selects one of three reading forms: diagnosis,
 * federal or general. Each form finds the entries in its own place and passes them to addEntry,
 * which follows an EntryRule to take the key, the validity period and the extra fields. A book
 * with no file is left as it was, while a file that cannot be parsed or has no root element raises
 * an exception.
 */
#include "nsi/BookEntryReader.h"

#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "nsi/BookFileTable.h"
#include "nsi/ReferenceDate.h"
#include "nsi/ReferenceFolder.h"
#include "platform/Regex.h"
#include "platform/TextEncoding.h"
#include "xml/Xml.h"

namespace flk::nsi {

namespace {

using xml::Node;

// Where a value of an entry lives: an attribute of the entry element, a child element of it, or
// a child element of a named child element.
enum class From { Attr, Elem, ElemOfChild, Nothing };

// Holds views, not copies, so the names must outlive it; the table below uses string literals. The
// parent matters for ElemOfChild alone.
struct FieldRef {
  From from = From::Nothing;
  std::string_view name;
  std::string_view parent;
};

constexpr FieldRef attr(std::string_view name) {
  return {From::Attr, name, {}};
}
constexpr FieldRef elem(std::string_view name) {
  return {From::Elem, name, {}};
}
// Takes the parent first, in reading order, although FieldRef stores the name first; swapped
// arguments would still compile.
constexpr FieldRef elemOf(std::string_view parent, std::string_view name) {
  return {From::ElemOfChild, name, parent};
}
// For a book without validity dates: fieldText yields nothing and readDate accepts that as an open
// date.
constexpr FieldRef none() {
  return {};
}

// The extra fields a few books carry.
enum class Extra { None, DocumentMasks, ServiceType, PaidUnderOms };

// The first member is the name findRule searches by. In the general form it equals the book's
// name; in the federal form it may name a set shared by several books, such as MZ.
struct EntryRule {
  std::string_view rules;
  FieldRef key;
  FieldRef start;
  FieldRef end;
  Extra extra = Extra::None;
};

// Names must be unique, since findRule stops at the first match; their order is otherwise free. A
// row also states the shape of the entry: for F002 the key is the child SMOCOD, while both dates
// lie one level deeper, inside insInclude.
constexpr std::array kEntryRules{
    EntryRule{"F002", elem("SMOCOD"), elemOf("insInclude", "d_begin"),
              elemOf("insInclude", "d_end")},
    EntryRule{"F003", attr("MCOD"), attr("D_BEGIN"), attr("D_END")},
    EntryRule{"F004", elem("n_expert"), elemOf("expInclude", "Date_b"),
              elemOf("expInclude", "Date_e")},
    EntryRule{"F006", elem("n_expert"), elemOf("expInclude", "Date_b"),
              elemOf("expInclude", "Date_e")},
    EntryRule{"F008", attr("ID"), attr("D_BEGIN"), attr("DATE_END")},
    EntryRule{"F011", attr("ID"), attr("DATE_BEG"), attr("DATE_END"), Extra::DocumentMasks},
    EntryRule{"F014", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"N001", elem("ID_PrOt"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N002", elem("ID_St"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N003", elem("ID_T"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N004", elem("ID_N"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N005", elem("ID_M"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N006", elem("ID_gr"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N007", elem("ID_Mrf"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N008", elem("ID_R_M"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N009", elem("ID_M_D"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N010", elem("ID_Igh"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N011", elem("ID_R_I"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N012", elem("ID_I_D"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N013", elem("ID_TLech"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N014", elem("ID_THir"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N015", elem("ID_TLek_L"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N016", elem("ID_TLek_V"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N017", elem("ID_TLuch"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N018", elem("ID_REAS"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N019", elem("ID_CONS"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N020", elem("ID_LEKP"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"N021", elem("ID_ZAP"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"M001", elem("MKB_CODE"), elem("DATE_BEG"), elem("DATE_END")},
    EntryRule{"M002", elem("ICD10"), none(), none()},
    EntryRule{"MED_DEV", elem("RZN"), elem("DATE_BEG"), elem("DATE_END")},
    EntryRule{"MZ", elem("ID"), elem("DATE_BEG"), elem("DATE_END")},
    EntryRule{"V001", attr("ID"), attr("DATEBEG"), attr("DATEEND"), Extra::ServiceType},
    EntryRule{"V001_M", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V001_M_D", elem("IDDKK"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V002", attr("ID"), attr("DATE_BEG"), attr("DATE_END"), Extra::PaidUnderOms},
    EntryRule{"V004", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V006", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V008", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V012", attr("ID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V014", attr("IDFRMP"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V015", attr("RECID"), attr("DATE_BEG"), attr("DATE_END")},
    EntryRule{"V009", elem("IDRMP"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V010", elem("IDSP"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V016", elem("IDDT"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V017", elem("IDDR"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V018", elem("IDHVID"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V019", elem("IDHM"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V020", elem("IDK_PR"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V021", elem("IDSPEC"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V022", elem("IDSPEC"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V023", elem("K_KSG"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V024", elem("IDDKK"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V025", elem("IDPC"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V026", elem("K_KPG"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V027", elem("IDCZ"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V028", elem("IDVN"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V029", elem("IDMET"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V031", elem("DrugGroupCode"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"V032", elem("ScheDrugGrCd"), elem("DATEBEG"), elem("DATEEND")},
    EntryRule{"T052", elem("CODEST"), elem("DATE_BEG"), elem("DATE_END")},
    EntryRule{"T054", elem("CODEST"), elem("DATE_BEG"), elem("DATE_END")},
};

// Rules chosen by the file name of a book in the federal entries form.
struct FederalRules {
  // The file name without its four-character extension, as readFederalForm cuts it.
  std::string_view fileStem;
  std::string_view rules;
};
constexpr std::array kFederalRules{
    FederalRules{"1.2.643.5.1.13.13.11.1079", "MED_DEV"},
    FederalRules{"1.2.643.5.1.13.13.99.2.734", "M002"},
};
constexpr std::string_view kDefaultFederalRules = "MZ";

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown name.
const EntryRule* findRule(std::string_view rules) {
  for (const EntryRule& rule : kEntryRules) {
    if (rule.rules == rules) {
      return &rule;
    }
  }
  return nullptr;
}

// The value of a field; none when its attribute or element is absent.
std::optional<std::string> fieldText(Node entry, const FieldRef& field) {
  // Keeps an absent field apart from one that is present but empty: the first gives no value, the
  // second an empty string.
  switch (field.from) {
    case From::Attr:
      // A string_view need not end in NUL, which the attribute lookup expects, hence the temporary
      // string.
      if (const auto attribute = entry.attribute(std::string(field.name).c_str())) {
        return std::string(attribute.value());
      }
      return std::nullopt;
    case From::Elem:
      if (const Node child = xml::nodeByName(entry, field.name)) {
        return xml::text(child);
      }
      return std::nullopt;
    case From::ElemOfChild:
      if (const Node child = xml::nodeByName(xml::nodeByName(entry, field.parent), field.name)) {
        return xml::text(child);
      }
      return std::nullopt;
    case From::Nothing:
      return std::nullopt;
  }
  return std::nullopt;
}

// A present, non-empty date must read; an unreadable one makes the entry unreadable.
bool readDate(Node entry, const FieldRef& field, std::optional<platform::DateTime>& date) {
  // The result says whether the entry is usable, not whether a date was found. A missing or empty
  // date returns true with the date cleared; text that does not parse returns false.
  const auto text = fieldText(entry, field);
  if (!text || text->empty()) {
    date.reset();
    return true;
  }
  date = parseReferenceDate(*text);
  return date.has_value();
}

int integerOr0(std::string_view text) {
  int number = 0;
  // The whole text must be a number within int: "12" gives 12, while "12a", an empty text, a
  // leading space or an overflow gives 0.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return (ec == std::errc() && ptr == text.data() + text.size()) ? number : 0;
}

// An absent attribute reads as empty text, so the masks stay empty, TypeUsl becomes 0 and
// IS_IN_OMS false.
void readExtras(Node entry, Extra extra, TNsiRecord& record) {
  switch (extra) {
    case Extra::DocumentMasks:
      record.MaskNum = entry.attribute("RDOCNUM").value();
      record.MaskSer = entry.attribute("RDOCSER").value();
      break;
    case Extra::ServiceType:
      record.TypeUsl = integerOr0(entry.attribute("TYPE").value());
      break;
    case Extra::PaidUnderOms:
      // The attribute is a negation, so the flag is inverted: "0" means paid and gives true,
      // anything else gives false.
      record.IS_IN_OMS = std::string_view(entry.attribute("IS_NOT_OMS").value()) == "0";
      break;
    case Extra::None:
      break;
  }
}

// Adds one entry under the merge rule. An entry whose date text does not read is left out: a
// guessed period could make an expired code valid.
void addEntry(TNsi& book, Node entry, const EntryRule& rule) {
  std::optional<platform::DateTime> start;
  std::optional<platform::DateTime> end;
  // Both dates are read before the book is touched, so a rejected entry leaves no trace in it.
  if (!readDate(entry, rule.start, start) || !readDate(entry, rule.end, end)) {
    return;
  }
  TNsiRecord record;
  // The end date comes before the start date in this call; both have the same type, so the
  // compiler would not notice a swap.
  AddPeriod(record, end, start);
  readExtras(entry, rule.extra, record);
  // An entry without its key field is still added, under an empty key.
  book.addEntry(fieldText(entry, rule.key).value_or(std::string()), std::move(record));
}

bool isFederalName(std::string_view name) {
  // The anchors require digits and dots throughout, so 1.2.643 matches and V001 does not. M002
  // contains a letter and therefore has to be named separately.
  static const platform::Regex federalName("^[0-9\\.]+$");
  return name == "M002" || federalName.search(name);
}

void readDiagnosisForm(TNsi& book, Node root, const EntryRule& rule) {
  const Node entries = xml::nodeByName(root, "entries");
  // Counts all entries, including those skipped below, so the reservation is an upper estimate.
  book.reserveMore(xml::containerCount(entries));
  for (const Node entry : xml::containers(entries)) {
    // Entries marked as not current, or lacking ACTUAL, are dropped, as are those without a code.
    if (xml::textAsInteger(xml::nodeByName(entry, "ACTUAL"), 0) != 0 &&
        !xml::readString(entry, "MKB_CODE").empty()) {
      addEntry(book, entry, rule);
    }
  }
}

void readFederalForm(TNsi& book, Node root, std::string_view fileName) {
  // Removes the last four characters, so "1.2.643.5.1.13.13.11.1079.xml" yields the stem that
  // selects MED_DEV. A name shorter than that gives an empty stem, which matches no row and keeps
  // the default.
  const std::string_view stem = fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0);
  std::string_view rules = kDefaultFederalRules;
  for (const FederalRules& federal : kFederalRules) {
    if (federal.fileStem == stem) {
      rules = federal.rules;
    }
  }
  // Dereferenced below without a check, so the default and each set named in kFederalRules must
  // have a row in kEntryRules.
  const EntryRule* rule = findRule(rules);
  const Node entries = xml::nodeByName(root, "entries");
  book.reserveMore(xml::containerCount(entries));
  for (const Node entry : xml::containers(entries)) {
    addEntry(book, entry, *rule);
  }
}

// Lower-casing first makes the comparison independent of how a file spells its header elements.
bool isHeaderName(std::string_view name) {
  const std::string lower = platform::toLowerText(name);
  return lower == "zglv" || lower == "version" || lower == "date";
}

// Here entries stand directly under the root next to the header elements, so the header has to be
// skipped by name.
void readGeneralForm(TNsi& book, Node root, const EntryRule& rule) {
  book.reserveMore(xml::containerCount(root));
  for (const Node entry : xml::containers(root)) {
    if (!isHeaderName(entry.name())) {
      addEntry(book, entry, rule);
    }
  }
}

}  // namespace

void readBookFile(TNsi& book, const std::filesystem::path& nsiFolder) {
  // This folder lives for one call, so nothing parsed here is reused by the next book; to load
  // many books, pass a common folder to the other overload.
  ReferenceFolder folder(nsiFolder);
  readBookFile(book, folder);
}

void readBookFile(TNsi& book, ReferenceFolder& folder) {
  const std::string_view fileName = bookFileName(book.name());
  if (fileName.empty()) {
    return;
  }
  const auto path = folder.firstMatching(fileName);
  if (!path) {
    return;
  }
  // Nodes are handles into the parsed document, so this result has to stay alive until the reading
  // form has finished.
  const auto loaded = folder.take(*path);
  if (!loaded->document) {
    // A book whose file is there but unreadable must not pass for a book without entries.
    throw std::runtime_error(path->string() + ": " + loaded->error);
  }
  const Node root = xml::rootElement(*loaded->document);
  if (root.empty()) {
    throw std::runtime_error(path->string() + ": нет корневого элемента");
  }
  // The order matters: M001 and M002 also have rows in kEntryRules, so testing for the general
  // form first would look for their entries directly under the root instead of inside "entries". A
  // name that fits none of the branches adds nothing.
  if (book.name() == "M001") {
    readDiagnosisForm(book, root, *findRule("M001"));
  } else if (isFederalName(book.name())) {
    readFederalForm(book, root, fileName);
  } else if (const EntryRule* rule = findRule(book.name())) {
    readGeneralForm(book, root, *rule);
  }
}

}  // namespace flk::nsi
