/*
 * Loads the kinds of licensed work and the licences from XML into five tables, and asks the local
 * SQL which care an organisation may give. The tables must be filled by loadLicSprav and handed to
 * registerLicenceTables before queryLicences runs, because the SQL names them literally. Both
 * queries open with the same recursive text, which walks the tree of kinds down from its roots and
 * ends in the set m; each then joins m to the licence items through CODE_LIC.
 */
#include "nsi/LicenceReference.h"

#include <array>
#include <stdexcept>
#include <string>

#include "nsi/LocalDatabase.h"
#include "nsi/ReferenceFiles.h"
#include "xml/Xml.h"

namespace flk::nsi {

namespace {

using xml::Node;

// A licence file: the first match of the mask; a missing or unparsable file fails the loading.
xml::LoadResult openLicenceFile(const std::filesystem::path& nsiFolder, std::string_view mask) {
  const auto path = firstFileMatching(nsiFolder, mask);
  if (!path) {
    throw std::runtime_error("no file " + std::string(mask));
  }
  xml::LoadResult loaded = xml::loadDocument(*path);
  if (!loaded.document) {
    throw std::runtime_error(path->string() + ": " + loaded.error);
  }
  return loaded;
}

// The fields of the five tables as the files give them: table, name, type and text width.
struct FieldDeclaration {
  // A pointer to member, so one constant list can declare the fields of any LicenceTables object.
  MemTable LicenceTables::*table;
  std::string_view name;
  FieldType type;
  int size = 0;
};

// The order within each table is binding: readV003Node and readK008Record build their rows by
// position. The array size must follow the number of entries, since a larger one would leave
// entries with a null member pointer for declareTables to use.
constexpr std::array<FieldDeclaration, 19> kFields = {{
    {&LicenceTables::V003, "ID", FieldType::Integer},
    {&LicenceTables::V003, "IS_GROUP", FieldType::Boolean},
    {&LicenceTables::V003, "NAME", FieldType::Text, 80},
    {&LicenceTables::V003, "DATE_BEG", FieldType::DateTime},
    {&LicenceTables::V003, "DATE_END", FieldType::DateTime},
    {&LicenceTables::V003, "IERARH", FieldType::Text, 5},
    {&LicenceTables::V003, "USLMEDHELP_CODE", FieldType::Integer},
    {&LicenceTables::V003, "VIDMEDHELP_CODE", FieldType::Text, 4},
    {&LicenceTables::V003_PROF, "OWNER", FieldType::Integer},
    {&LicenceTables::V003_PROF, "PROFMEDHELP", FieldType::Integer},
    {&LicenceTables::V003_SPEC, "OWNER", FieldType::Integer},
    {&LicenceTables::V003_SPEC, "SPECIALMED", FieldType::Integer},
    {&LicenceTables::K008, "N_ZAP", FieldType::Integer},
    {&LicenceTables::K008, "CODE_MO", FieldType::Text, 6},
    {&LicenceTables::K008, "DATEBEG", FieldType::DateTime},
    {&LicenceTables::K008_MO_BRANCHES, "OWNER", FieldType::Integer},
    {&LicenceTables::K008_MO_BRANCHES, "CODE_PODR", FieldType::Text, 4},
    {&LicenceTables::K008_MO_BRANCHES, "CODE_LIC", FieldType::Text, 4},
    {&LicenceTables::K008_MO_BRANCHES, "DATE_BEGIN", FieldType::DateTime},
}};

void declareTables(LicenceTables& tables) {
  for (const FieldDeclaration& field : kFields) {
    (tables.*field.table).addField(std::string(field.name), field.type, field.size);
  }
}

// The text of a value that must read as the field's type: an empty text is null, anything else
// that does not convert makes the node unreadable.
std::optional<Value> convert(FieldType type, std::string_view text) {
  // There are three outcomes: an empty text gives an optional holding a null Value, a text that
  // converts gives its value, and one that does not gives nullopt. Callers must keep the null
  // Value apart from nullopt.
  if (text.empty()) {
    return Value{};
  }
  Value value = valueFromText(type, text);
  if (std::holds_alternative<std::monostate>(value)) {
    return std::nullopt;
  }
  return value;
}

// Only a text that fails to convert throws. An empty text passes as null, so a caller that needs a
// value present must test for it, as readV003Node does with ID.
Value required(FieldType type, std::string_view text) {
  auto value = convert(type, text);
  if (!value) {
    throw std::runtime_error("unreadable value " + std::string(text));
  }
  return std::move(*value);
}

std::string_view attributeText(Node node, const char* name) {
  return node.attribute(name).value();
}

// Converts the whole node before inserting anything, so an exception from a bad value leaves no
// part of the node in the three tables.
void readV003Node(LicenceTables& tables, Node node) {
  const Value id = required(FieldType::Integer, attributeText(node, "ID"));
  // The identifier links the node to its profile and speciality rows through OWNER and to its
  // child nodes through IERARH, so a node without one could not be joined to anything.
  if (std::holds_alternative<std::monostate>(id)) {
    throw std::runtime_error("node without ID");
  }
  // This flag never makes the node unreadable: "1" gives true, while "0", an empty text and a text
  // that does not convert all give false. The comparison is between variants, so the literal must
  // be a long long to match the Integer alternative.
  const bool isGroup =
      convert(FieldType::Integer, attributeText(node, "IS_GROUP")).value_or(Value{}) == Value{1LL};
  std::vector<Value> row{id,
                         isGroup,
                         std::string(attributeText(node, "NAME")),
                         required(FieldType::DateTime, attributeText(node, "DATE_BEG")),
                         required(FieldType::DateTime, attributeText(node, "DATE_END")),
                         required(FieldType::Text, attributeText(node, "IERARH")),
                         required(FieldType::Integer, attributeText(node, "USLMEDHELP_CODE")),
                         required(FieldType::Text, attributeText(node, "VIDMEDHELP_CODE"))};
  std::vector<std::vector<Value>> profiles;
  std::vector<std::vector<Value>> specialities;
  for (const Node list : xml::containers(node)) {
    // Every list with another name is read as specialities.
    const bool isProfiles = std::string_view(list.name()) == "PROFMEDHELP_LIST";
    for (const Node item : xml::containers(list)) {
      if (isProfiles) {
        profiles.push_back({id, required(FieldType::Integer, attributeText(item, "PROFMEDHELP"))});
      } else {
        specialities.push_back(
            {id, required(FieldType::Integer, attributeText(item, "SPECIALMED"))});
      }
    }
  }
  tables.V003.insertRow(std::move(row));
  for (auto& profile : profiles) {
    tables.V003_PROF.insertRow(std::move(profile));
  }
  for (auto& speciality : specialities) {
    tables.V003_SPEC.insertRow(std::move(speciality));
  }
}

std::string childText(Node node, std::string_view name) {
  return xml::text(xml::nodeByName(node, name));
}

// N_ZAP ties the licence row to its items: it is stored as N_ZAP in K008 and as OWNER in
// K008_MO_BRANCHES. As with the nodes, all values are converted before the first insert.
void readK008Record(LicenceTables& tables, Node record) {
  const Value number = required(FieldType::Integer, childText(record, "N_ZAP"));
  const Node licence = xml::nodeByName(record, "LIC");
  std::vector<Value> row{number, required(FieldType::Text, childText(licence, "CODE_MO")),
                         required(FieldType::DateTime, childText(licence, "DATEBEG"))};
  std::vector<std::vector<Value>> items;
  const Node branches = xml::nodeByName(licence, "MO_BRANCHES");
  const auto children = xml::containers(branches);
  const std::string branchCode = childText(branches, "CODE");
  // The first child of MO_BRANCHES is passed over and each later one becomes an item, so four
  // children give three rows. The branch's own CODE is repeated in each row as CODE_PODR, and the
  // item's CODE becomes CODE_LIC. With no children the loop does not run.
  for (std::size_t i = 1; i < children.size(); ++i) {
    items.push_back({number, required(FieldType::Text, branchCode),
                     required(FieldType::Text, childText(children[i], "CODE")),
                     required(FieldType::DateTime, childText(children[i], "DATE_BEGIN"))});
  }
  tables.K008.insertRow(std::move(row));
  for (auto& item : items) {
    tables.K008_MO_BRANCHES.insertRow(std::move(item));
  }
}

// The tree of licensed kinds of work over the nodes, then their profiles and specialities; rows
// for the organisation's branch items that are licensed today. A node joins the tree only below a
// parent whose own start has come; its conditions and kind of care are inherited when it has none.
// The depth bound stops a cycle in the parent references.
constexpr std::string_view kLicenceTree = R"sql(
with recursive tree(depth, id, ierarh, date_beg, USLMEDHELP_CODE, VIDMEDHELP_CODE) as (
  select 1, v.ID, v.IERARH, v.DATE_BEG, v.USLMEDHELP_CODE, v.VIDMEDHELP_CODE
    from V003 v
   where v.IERARH is null and v.DATE_END is null
  union all
  select t.depth + 1, v.ID, v.IERARH, v.DATE_BEG,
         coalesce(v.USLMEDHELP_CODE, t.USLMEDHELP_CODE),
         coalesce(v.VIDMEDHELP_CODE, t.VIDMEDHELP_CODE)
    from tree t
    join V003 v on cast(v.IERARH as integer) = t.id
   where (v.DATE_END is null or v.DATE_END > now())
     and t.date_beg <= now()
     and t.depth < 64
),
m as (
  select t.id, s.SPECIALMED as specialmed, p.PROFMEDHELP as profmedhelp,
         t.USLMEDHELP_CODE, t.VIDMEDHELP_CODE
    from tree t
    left join V003_SPEC s on s.OWNER = t.id
    left join V003_PROF p on p.OWNER = t.id
)
)sql";

// The organisation's licensed rows, as the book K008 is built from them.
constexpr std::string_view kOrganisationLicences = R"sql(
select k.CODE_MO as code_mo, m.profmedhelp as profmedhelp,
       m.USLMEDHELP_CODE as uslmedhelp_code, m.VIDMEDHELP_CODE as VIDMEDHELP_CODE
  from K008 k
  join K008_MO_BRANCHES b on b.OWNER = k.N_ZAP
  join m on m.id = cast(b.CODE_LIC as integer)
 where k.CODE_MO = :CODE_MO
   and b.DATE_BEGIN <= now()
   and coalesce(m.specialmed, m.profmedhelp, m.USLMEDHELP_CODE) <> 0
)sql";

// Every organisation's licensed rows, captioned and ordered for reading.
constexpr std::string_view kAllLicences = R"sql(
select k.CODE_MO as "Код МО", m.profmedhelp as "Профиль МП",
       m.USLMEDHELP_CODE as "Условия оказания МП", m.VIDMEDHELP_CODE as "Вид МП"
  from K008 k
  join K008_MO_BRANCHES b on b.OWNER = k.N_ZAP
  join m on m.id = cast(b.CODE_LIC as integer)
 where b.DATE_BEGIN <= now()
   and coalesce(m.specialmed, m.profmedhelp, m.USLMEDHELP_CODE) <> 0
 order by k.CODE_MO, m.USLMEDHELP_CODE, m.profmedhelp, m.VIDMEDHELP_CODE
)sql";

}  // namespace

LicenceTables loadLicSprav(const std::filesystem::path& nsiFolder) {
  // Both files are opened before any table is built, so a missing one fails at once. The results
  // stay in local variables because the nodes walked below belong to their documents.
  const xml::LoadResult kinds = openLicenceFile(nsiFolder, kLicenceKindsMask);
  const xml::LoadResult licences = openLicenceFile(nsiFolder, kLicencesMask);
  LicenceTables tables;
  declareTables(tables);
  for (const Node node : xml::containers(xml::rootElement(*kinds.document))) {
    // Leaving out a node also cuts off the nodes below it, since the tree query reaches them only
    // through their parent's row.
    try {
      readV003Node(tables, node);
    } catch (const std::runtime_error&) {
      // An unreadable node is left out; the rest of the tree still loads.
    }
  }
  const auto records = xml::containers(xml::rootElement(*licences.document));
  // Reading starts at the second child of the root, and a record with at most one child element is
  // passed over without being read.
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (xml::containerCount(records[i]) <= 1) {
      continue;
    }
    try {
      readK008Record(tables, records[i]);
    } catch (const std::runtime_error&) {
      // An unreadable licence record is left out.
    }
  }
  return tables;
}

// Each table goes in under its own name, which must stay the one written in the SQL. Tables
// without rows are registered too, so the queries still find their columns.
void registerLicenceTables(LocalDatabase& database, const LicenceTables& tables) {
  for (const MemTable* table : {&tables.V003, &tables.V003_PROF, &tables.V003_SPEC, &tables.K008,
                                &tables.K008_MO_BRANCHES}) {
    database.registerTable(*table);
  }
}

// A kind with 2 specialities and 3 profiles gives 6 rows for each matching item, and one with
// neither still gives a single row. The code of an item is cast to a number before the join, so
// "012" finds node 12. An item without DATE_BEGIN drops out, because a comparison with null is not
// true; so does a row whose speciality, profile and conditions are all null.
MemTable queryLicences(const LocalDatabase& database, std::string_view CODE_MO) {
  return database.query(std::string(kLicenceTree) + std::string(kOrganisationLicences),
                        {{":CODE_MO", std::string(CODE_MO)}});
}

// Dropping the first character removes the line break that opens the raw string, so the script
// begins with the word "with". It has no parameters, so LocalDatabase::queryPage, which binds
// none, can run it.
std::string licenceListScript() {
  return std::string(kLicenceTree).substr(1) + std::string(kAllLicences);
}

}  // namespace flk::nsi
