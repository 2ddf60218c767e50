#include "nsi/DerivedBooks.h"

#include "nsi/LocalDatabase.h"

namespace flk::nsi {

namespace {

// Pairs of an N009 morphology row with every diagnosis under its prefix, and of an N012 marker
// row with every diagnosis under its prefix; each half without duplicates.
constexpr std::string_view kT023 = R"sql(
select distinct cast(n9.ID_MRF as varchar(10)) || ',' || m.ID || ',N009' as CODEST,
       cast(n9.ID_MRF as varchar(10)) || ',' || m.ID || ',N009' as ID,
       n9.DATEBEG as DATE_BEGIN, n9.DATEEND as DATE_END
  from tblN009 n9
  join tblN007 n7 on n7.ID_MRF = n9.ID_MRF
  join tblM001 m on m.ID like n9.DS_MRF || '%'
union all
select distinct cast(n12.ID_IGH as varchar(10)) || ',' || m.ID || ',N012' as CODEST,
       cast(n12.ID_IGH as varchar(10)) || ',' || m.ID || ',N012' as ID,
       n12.DATEBEG as DATE_BEGIN, n12.DATEEND as DATE_END
  from tblN012 n12
  join tblM001 m on m.ID like n12.DS_IGH || '%'
  join tblN010 n10 on n10.ID_IGH = n12.ID_IGH
)sql";

// Results of a marker study with their marker, and morphology results with their morphology.
constexpr std::string_view kT024 = R"sql(
select n11.ID_R_I || ',' || n11.ID_IGH || ',N010' as CODEST,
       n11.ID_R_I || ',' || n11.ID_IGH || ',N010' as ID,
       n10.DATEBEG as DATE_BEGIN, n10.DATEEND as DATE_END
  from tblN011 n11
  join tblN010 n10 on n10.ID_IGH = n11.ID_IGH
union all
select n8.ID_R_M || ',' || n8.ID_MRF || ',N007' as CODEST,
       n8.ID_R_M || ',' || n8.ID_MRF || ',N007' as ID,
       n7.DATEBEG as DATE_BEGIN, n7.DATEEND as DATE_END
  from tblN008 n8
  join tblN007 n7 on n7.ID_MRF = n8.ID_MRF
)sql";

}  // namespace

MemTable queryT023(const LocalDatabase& database) {
  MemTable rows = database.query(kT023);
  rows.setName("T023");
  return rows;
}

MemTable queryT024(const LocalDatabase& database) {
  MemTable rows = database.query(kT024);
  rows.setName("T024");
  return rows;
}

}  // namespace flk::nsi
