#include <array>
#include <string>
#include <string_view>

#include "logic/Flk.h"
#include "logic/OncoHelpers.h"

// Targeted drugs against the marker results that justify them: a drug given for a diagnosis
// requires the marker study (DIAG_TIP 2) of its row to show the row's result.
namespace flk::logic {

using base::JournalCode;

namespace {

struct BiomarkerRow {
  std::array<std::string_view, 8> diagnoses;  // first three characters of DS1; empty places unused
  std::array<std::string_view, 3> subcodes;   // whole DS1 codes that also qualify
  std::string_view regnum;
  int study;   // DIAG_CODE
  int result;  // DIAG_RSLT required
  std::string_view codest;
  std::string_view diagnosisText;
  std::string_view drug;
  std::string_view marker;
  std::string_view resultText;
};

// The federal table opens with a row for abemaciclib (HER2 without over-expression) under the
// registration number 002120. That number is trastuzumab's: the table's own trastuzumab row and
// the row of trastuzumab emtansine under 002121 name it so. Applied as
// written, the two rows would demand opposite results of every trastuzumab therapy, so the
// abemaciclib row is left out until the drug's own number is known.
constexpr std::array<BiomarkerRow, 19> kRows = {{
    {{"C34"},
     {},
     "000074",
     6,
     13,
     "002F.00.0561",
     "C34",
     "Алектиниб",
     "ALK/ROS1",
     "Наличие транслокации в генах ALK или ROS1"},
    {{"C43"},
     {},
     "000074",
     2,
     4,
     "002F.00.0562",
     "C43",
     "Вемурафениб",
     "BRAF",
     "Наличие мутаций в гене BRAF"},
    {{"C34"},
     {},
     "000609",
     5,
     11,
     "002F.00.0563",
     "C34",
     "Гефитиниб",
     "EGFR",
     "Наличие мутаций в гене EGFR"},
    {{"C34", "C43"},
     {},
     "000700",
     2,
     4,
     "002F.00.0564",
     "C34, C43",
     "Дабрафениб",
     "BRAF",
     "Наличие мутаций в гене BRAF"},
    {{"C43"},
     {},
     "001161",
     2,
     4,
     "002F.00.0565",
     "C43",
     "Кобиметиниб",
     "BRAF",
     "Наличие мутаций в гене BRAF"},
    {{"C34"},
     {},
     "001203",
     6,
     13,
     "002F.00.0566",
     "C34",
     "Кризотиниб",
     "ALK/ROS1",
     "Наличие транслокации в генах ALK или ROS1"},
    {{"C50", "C18", "C19", "C20"},
     {},
     "001235",
     1,
     1,
     "002F.00.0567",
     "C50, C18, C19, C20",
     "Лапатиниб",
     "НЕR2",
     "Гиперэкспрессия белка HER2"},
    {{"C25", "C50", "C56", "C57", "C61"},
     {"C48.0", "C48.1", "C48.2"},
     "001614",
     12,
     25,
     "002F.00.0568",
     "C25, C50, C48.0, C48.1, C48.2, C56, C57, C61",
     "Олапариб",
     "BRCA",
     "Наличие мутаций"},
    {{"C34"},
     {},
     "001637",
     5,
     11,
     "002F.00.0569",
     "C34",
     "Осимертиниб",
     "EGFR",
     "Наличие мутаций в гене EGFR"},
    {{"C50"},
     {},
     "001646",
     1,
     2,
     "002F.00.0570",
     "C50",
     "Палбоциклиб",
     "НЕR2",
     "Отсутствие гиперэкспрессии белка HER2"},
    {{"C18", "C19"},
     {},
     "001653",
     4,
     10,
     "002F.00.0571",
     "C18, C19",
     "Панитумумаб",
     "RAS",
     "Отсутствие мутаций в гене RAS"},
    {{"C18", "C19", "C50"},
     {},
     "001705",
     1,
     1,
     "002F.00.0572",
     "C18, C19, C50",
     "Пертузумаб",
     "НЕR2",
     "Гиперэкспрессия белка HER2"},
    {{"C50"},
     {},
     "001881",
     1,
     2,
     "002F.00.0573",
     "C50",
     "Рибоциклиб",
     "НЕR2",
     "Отсутствие гиперэкспрессии белка HER2"},
    {{"C50"},
     {},
     "002963",
     12,
     25,
     "002F.00.0574",
     "C50",
     "Талазопариб",
     "BRCA",
     "Наличие мутаций в генах BRCA"},
    {{"C34", "C43"},
     {},
     "002117",
     2,
     4,
     "002F.00.0575",
     "C34, C43",
     "Траметиниб",
     "BRAF",
     "Наличие мутаций в гене BRAF"},
    {{"C50"},
     {},
     "002963",
     1,
     2,
     "002F.00.0576",
     "C50",
     "Талазопариб",
     "НЕR2",
     "Отсутствие гиперэкспрессии белка HER2"},
    {{"C07", "C08", "C15", "C16", "C18", "C19", "C50", "C54"},
     {},
     "002120",
     1,
     1,
     "002F.00.0577",
     "C07, C08, C15, C16, C18, C19, C50, C54",
     "Трастузумаб",
     "НЕR2",
     "Гиперэкспрессия белка"},
    {{"C50"},
     {},
     "002121",
     1,
     1,
     "002F.00.0578",
     "C50",
     "Трастузумаб эмтанзин",
     "НЕR2",
     "Гиперэкспрессия белка HER2"},
    {{"C34"},
     {},
     "002297",
     6,
     13,
     "002F.00.0579",
     "C34",
     "Церитиниб",
     "ALK/ROS1",
     "Наличие транслокации в генах ALK или ROS1"},
}};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& values, std::string_view value) {
  for (const std::string_view candidate : values) {
    if (!candidate.empty() && candidate == value) {
      return true;
    }
  }
  return false;
}

bool appliesTo(const BiomarkerRow& row, std::string_view ds1, std::string_view regnum, int study) {
  return (contains(row.diagnoses, ds1.substr(0, 3)) || contains(row.subcodes, ds1)) &&
         row.regnum == regnum && row.study == study;
}

std::string messageOf(const BiomarkerRow& row) {
  return "Для случаев оказания МП пациентам с диагнозом {" + std::string(row.diagnosisText) +
         "} и применением ЛП {" + std::string(row.drug) + "} при использовании маркёра {" +
         std::string(row.marker) +
         "}, в сведениях о результате диагностики (DIAG_RSLT) должен быть указан код {" +
         std::to_string(row.result) + "} - {" + std::string(row.resultText) + "}";
}

}  // namespace

void TFlk::BiomarkerRules(xml::Node ds1Node) {
  const xml::Node onkSl = ds1Node.parent().child("ONK_SL");
  if (!onkSl.child("B_DIAG")) {
    return;
  }
  const std::string ds1 = xml::text(ds1Node);
  for (const xml::Node study : onkSl.children("B_DIAG")) {
    if (onco::integerOf(study, "DIAG_TIP") != 2) {
      continue;
    }
    // Study and result are codes of the marker books, compared as numbers ("01" is 1).
    const int code = onco::integerOf(study, "DIAG_CODE");
    const int result = onco::integerOf(study, "DIAG_RSLT");
    for (const xml::Node service : onkSl.children("ONK_USL")) {
      for (const xml::Node drug : service.children("LEK_PR")) {
        const std::string regnum = xml::readString(drug, "REGNUM");
        for (const BiomarkerRow& row : kRows) {
          if (appliesTo(row, ds1, regnum, code) && row.result != result) {
            AddError(messageOf(row), JournalCode::Logic, std::string(row.codest));
          }
        }
      }
    }
  }
  currentNode_ = ds1Node;
}

}  // namespace flk::logic
