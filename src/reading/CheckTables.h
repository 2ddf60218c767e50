#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

// The working tables of one record (ZAP) that the relation checks look across. Empty texts and
// absent values stand for null.
namespace flk::reading {

// One legacy case (SLUCH) of the record.
struct SluchRow {
  std::string ID_PAC;
  std::optional<platform::DateTime> DATE_1;
  std::optional<platform::DateTime> DATE_2;
  std::string PODR;
  std::optional<long long> OS_SLUCH;
  std::string USL_OK;
  std::optional<long long> RSLT_D;
  std::optional<long long> VIDPOM;
  std::string VID_HMP;
  std::optional<long long> METOD_HMP;
  std::string RSLT;
  std::string LPU_POD;
  std::optional<long long> IDSP;
  std::optional<long long> PROFIL;
  std::string DS1;
  std::string CODE_MES1;
  std::string COMENT_P;
  std::string NPOLIS;
  std::string SPOLIS;
  int USL_COUNT = 0;
  int MES_COUNT = 0;
};

// One paid service of the record.
struct UslRow {
  std::optional<platform::DateTime> DATE_1;
  std::optional<platform::DateTime> DATE_2;
  std::optional<platform::DateTime> DATE_IN;
  std::optional<platform::DateTime> DATE_OUT;
  std::string CODE_MD;
  std::string DOLGNOST;
  std::string DS;
  std::string SUMMA;
  std::string USL_OK;
  std::string CODE_USL;
  std::string CODE_MES1;
  std::string CODE_USL_TYPE;
  std::string CODE_MES1_TYPE;
};

// One other service (USL_OTHER, or a paid service of zero amount) of the record.
struct UslOtherRow {
  std::optional<platform::DateTime> DATE_1;
  std::optional<platform::DateTime> DATE_2;
  std::optional<platform::DateTime> DATE_IN;
  std::optional<platform::DateTime> DATE_OUT;
  std::string CODE_MD;
  std::string CODE_USL;
  std::string CODE_USL_TYPE;
};

struct RecordTables {
  std::vector<SluchRow> chekSluchTbl;
  std::vector<UslRow> chekUslTbl;
  std::vector<UslOtherRow> chekUslOtherTbl;

  void clear() {
    chekSluchTbl.clear();
    chekUslTbl.clear();
    chekUslOtherTbl.clear();
  }
};

}  // namespace flk::reading
