#include "nsi/DerivedBooks.h"

#include <string>

#include "nsi/LocalDatabase.h"

namespace flk::nsi {

namespace {

// Pairs of an N009 morphology row with every diagnosis under its prefix, and of an N012 marker
// row with every diagnosis under its prefix; each half without duplicates. {N009_DATEBEG} and
// the like stand for the date columns, which a reference file may leave out entirely.
constexpr std::string_view kT023 = R"sql(
select distinct cast(n9.ID_MRF as varchar(10)) || ',' || m.ID || ',N009' as CODEST,
       cast(n9.ID_MRF as varchar(10)) || ',' || m.ID || ',N009' as ID,
       {n9.DATEBEG} as DATE_BEGIN, {n9.DATEEND} as DATE_END
  from tblN009 n9
  join tblN007 n7 on n7.ID_MRF = n9.ID_MRF
  join tblM001 m on m.ID like n9.DS_MRF || '%'
union all
select distinct cast(n12.ID_IGH as varchar(10)) || ',' || m.ID || ',N012' as CODEST,
       cast(n12.ID_IGH as varchar(10)) || ',' || m.ID || ',N012' as ID,
       {n12.DATEBEG} as DATE_BEGIN, {n12.DATEEND} as DATE_END
  from tblN012 n12
  join tblM001 m on m.ID like n12.DS_IGH || '%'
  join tblN010 n10 on n10.ID_IGH = n12.ID_IGH
)sql";

// Results of a marker study with their marker, and morphology results with their morphology.
constexpr std::string_view kT024 = R"sql(
select n11.ID_R_I || ',' || n11.ID_IGH || ',N010' as CODEST,
       n11.ID_R_I || ',' || n11.ID_IGH || ',N010' as ID,
       {n10.DATEBEG} as DATE_BEGIN, {n10.DATEEND} as DATE_END
  from tblN011 n11
  join tblN010 n10 on n10.ID_IGH = n11.ID_IGH
union all
select n8.ID_R_M || ',' || n8.ID_MRF || ',N007' as CODEST,
       n8.ID_R_M || ',' || n8.ID_MRF || ',N007' as ID,
       {n7.DATEBEG} as DATE_BEGIN, {n7.DATEEND} as DATE_END
  from tblN008 n8
  join tblN007 n7 on n7.ID_MRF = n8.ID_MRF
)sql";

// The table behind each alias of the queries above.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"n7", "tblN007"}, {"n9", "tblN009"}, {"n10", "tblN010"}, {"n12", "tblN012"}};

std::string_view tableOfAlias(std::string_view alias) {
  for (const auto& [known, table] : kAliases) {
    if (known == alias) {
      return table;
    }
  }
  return {};
}

bool hasColumn(const LocalDatabase& database, std::string_view table, std::string_view column) {
  const MemTable found =
      database.query("select 1 from pragma_table_info(:TABLE) where upper(name) = upper(:COLUMN)",
                     {{":TABLE", std::string(table)}, {":COLUMN", std::string(column)}});
  return found.rowCount() > 0;
}

// Replaces each {alias.COLUMN} by the column, or by null when the file had no such element in
// any record (the general form takes its fields from the file).
std::string withDateColumns(const LocalDatabase& database, std::string_view sql) {
  std::string result;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = sql.find('{', at);
    if (open == std::string_view::npos) {
      result += sql.substr(at);
      return result;
    }
    const std::size_t close = sql.find('}', open);
    const std::string_view reference = sql.substr(open + 1, close - open - 1);
    const std::size_t dot = reference.find('.');
    const std::string_view table = tableOfAlias(reference.substr(0, dot));
    result += sql.substr(at, open - at);
    result += hasColumn(database, table, reference.substr(dot + 1)) ? std::string(reference)
                                                                    : std::string("null");
    at = close + 1;
  }
}

MemTable derivedRows(const LocalDatabase& database, std::string_view sql, std::string name) {
  MemTable rows = database.query(withDateColumns(database, sql));
  rows.setName(std::move(name));
  return rows;
}

}  // namespace

MemTable queryT023(const LocalDatabase& database) {
  return derivedRows(database, kT023, "T023");
}

MemTable queryT024(const LocalDatabase& database) {
  return derivedRows(database, kT024, "T024");
}

}  // namespace flk::nsi
