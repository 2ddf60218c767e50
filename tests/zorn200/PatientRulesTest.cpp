/*
 * Runs the full registry check over pairs of a person and a document edit, and compares the whole
 * journal as an ordered list. rowsOf is the one route to a result: it clears the journal, builds a
 * personal table of one person, loads the valid registry, applies the edit, runs the check and
 * copies the rows out. The parameterised test takes its pairs from patientCases. The region tests
 * call rowsOf directly and change the fixture's region and books between calls, which rowsOf
 * itself does not put back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CheckFixture.h"

// The rules on the patient of a record, checked on the valid registry of the fixture: each case
// plants one fault and names every row the check then gives; its neighbour differs only in the
// fault and passes.
namespace flk::zorn200::test {
namespace {

using Person = std::unordered_map<std::string, std::string>;

// The patient of the valid registry with a full identity document.
Person adult() {
  return {{"ID", "1"},          {"FAM", "Иванов"},         {"IM", "Иван"},    {"OT", "Иванович"},
          {"W", "1"},           {"DR", "1980-01-15"},      {"DOCTYPE", "14"}, {"DOCSER", "91 05"},
          {"DOCNUM", "123456"}, {"DOCDATE", "2000-02-01"}, {"DOCORG", "ОВД"}};
}

// A newborn registered on a representative with a full name.
Person newborn() {
  // The patient's own FAM, IM and OT are absent, and DOST lists 1, 2 and 3 to account for the
  // missing patronymic, surname and name. The representative's data sit in the columns ending in
  // _P, so a case can take one away and leave the rest valid.
  return {{"ID", "1"},          {"W", "1"},           {"DR", "2024-04-20"},
          {"DOST", "1;2;3;"},   {"FAM_P", "Иванова"}, {"IM_P", "Анна"},
          {"OT_P", "Петровна"}, {"W_P", "2"},         {"DR_P", "1995-06-01"},
          {"DOCTYPE", "14"}};
}

// Takes the person by value, so calls can be nested, as in with(without(adult(), "OT"), "DOST",
// "1;"). A column that exists is overwritten, one that does not is added.
Person with(Person p, const std::string& column, const std::string& value) {
  p[column] = value;
  return p;
}

// Erases the key itself instead of blanking its value, so the person has no such column at all.
// Erasing a column that is not there changes nothing.
Person without(Person p, const std::string& column) {
  p.erase(column);
  return p;
}

// Declared ahead to break a circle: Variant stores a function that takes the fixture, while the
// fixture has PatientCase, which holds two Variants, as its parameter type.
class PatientRulesTest;

// A journal row as these tests compare it.
struct Seen {
  int code;
  std::string codest;
  std::string text;
  std::string element;
  // Compares all four fields. Vector equality is built on it, so the number of rows and their
  // order count as well.
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this overload through the namespace of Seen and uses it to print readable rows
// when a comparison fails.
void PrintTo(const Seen& row, std::ostream* os) {
  *os << row.code << " [" << row.codest << "] " << row.text << " @" << row.element;
}

// One side of a case: the person put in the personal table and the edit made on the loaded
// registry. An empty change, written {}, leaves the document as rowsOf prepared it.
struct Variant {
  Person person;
  std::function<void(PatientRulesTest&)> change;
};

// rows lists what the faulty variant gives, in journal order; the neighbour has to give no row at
// all.
struct PatientCase {
  const char* name;
  Variant faulty;
  std::vector<Seen> rows;
  Variant neighbour;
};

void PrintTo(const PatientCase& c, std::ostream* os) {
  *os << c.name;
}

class PatientRulesTest : public CheckFixture, public testing::WithParamInterface<PatientCase> {
 public:
  // Splits the path at its last slash: ZAP/PACIENT/SMO_OGRN gives the parent ZAP/PACIENT and the
  // child SMO_OGRN. The path therefore needs a slash, and the parent must exist. If it does not,
  // the assertion records a failure and leaves only this function, so the caller still goes on to
  // run the check.
  void set(const std::string& path, const std::string& text) {
    const auto slash = path.rfind('/');
    const xml::Node parent = at(path.substr(0, slash));
    ASSERT_TRUE(parent) << path;
    xml::writeString(parent, path.substr(slash + 1), text);
  }
  void drop(const std::string& path) { remove(path); }

  // Returns every row of the journal, whichever rule wrote it, so an expected empty vector means
  // that the entire check was silent. The birth date is compared as text, which follows the
  // calendar because the dates are written year, month, day.
  std::vector<Seen> rowsOf(const Variant& variant) {
    journal_.rows.clear();
    // The table is replaced, not extended: the persons of both variants have ID 1, and the faulty
    // one would otherwise still be there when the neighbour runs.
    personTable_ = logic::PersonalTable();
    personTable_.append(variant.person);
    load(validRegistry());
    // The case of a child carries the child sign, which the case rules demand.
    if (const auto birth = variant.person.find("DR");
        birth != variant.person.end() && birth->second > kChildBornAfter) {
      set("ZAP/Z_SL/SL/DET", "1");
    }
    // The edit comes after the child sign, so a case has the last word on the document. An empty
    // std::function has to be skipped, since calling it throws std::bad_function_call.
    if (variant.change) {
      variant.change(*this);
    }
    check();
    std::vector<Seen> rows;
    for (const Row& r : journal_.rows) {
      rows.push_back({r.code, r.codest, r.text, r.element});
    }
    return rows;
  }
};

Seen row(int code, const std::string& codest, const std::string& text, const std::string& element) {
  return {code, codest, text, element};
}

// The element that rows carry when the fault is put down to the whole patient block, as for SPOLIS
// and SMO, instead of to one field such as VPOLIS.
const std::string kPacient = "PACIENT";

std::vector<PatientCase> patientCases() {
  // Builds an edit that sets the policy kind and, if one is given, the number. With an empty
  // number NPOLIS is not touched, and OldPolicyWithoutNumber then expects the row of the missing
  // number on VPOLIS.
  const auto policy = [](const std::string& kind, const std::string& number) {
    // Captured by value, because the lambda is stored in the case table and runs long after the
    // arguments of this call are gone.
    return [kind, number](PatientRulesTest& t) {
      t.set("ZAP/PACIENT/VPOLIS", kind);
      if (!number.empty()) {
        t.set("ZAP/PACIENT/NPOLIS", number);
      }
    };
  };
  // Unlike policy(kind, ""), this writes NPOLIS with an empty text. The element is then present,
  // and a second row, the format row on NPOLIS, joins the one on VPOLIS.
  const auto emptyNumber = [](const std::string& kind) {
    return [kind](PatientRulesTest& t) {
      t.set("ZAP/PACIENT/VPOLIS", kind);
      t.set("ZAP/PACIENT/NPOLIS", "");
    };
  };
  // The last digit matters to the cases below: newborn() passes with 12004241, but with 12004242
  // the rules also demand OS_SLUCH.
  const auto novor = [](const std::string& sign) {
    return [sign](PatientRulesTest& t) { t.set("ZAP/PACIENT/NOVOR", sign); };
  };
  // Where a case names several rows, their order is part of the expectation: NoInsurerAtAll wants
  // 003F.00.0150 before 003F.00.0130. A rule that starts to write earlier or later breaks such a
  // case even if its text is unchanged.
  return {
      {"SeriesOfANewPolicy",
       {adult(), [](PatientRulesTest& t) { t.set("ZAP/PACIENT/SPOLIS", "АБ"); }},
       {row(904, "003F.00.0080", "Серия полиса указывается только для полисов старого образца",
            kPacient)},
       {adult(), policy("1", "123456")}},
      {"NoInsurerAtAll",
       {adult(), [](PatientRulesTest& t) { t.drop("ZAP/PACIENT/SMO"); }},
       {row(904, "003F.00.0150",
            "При отсутствии кода СМО необходимо указывать ее ОГРН и ОКАТО территории или "
            "наименование СМО",
            kPacient),
        row(904, "003F.00.0130",
            "При отсутствии кода СМО необходимо указывать ее ОГРН и ОКАТО территории или ее "
            "наименование",
            kPacient)},
       {adult(),
        [](PatientRulesTest& t) {
          // Drops the code just as the faulty variant does, so the OGRN set next is the only
          // difference, and with it both rows go away.
          t.drop("ZAP/PACIENT/SMO");
          t.set("ZAP/PACIENT/SMO_OGRN", "1020900000000");
        }}},
      {"InsurerCodeWithName",
       {adult(), [](PatientRulesTest& t) { t.set("ZAP/PACIENT/SMO_NAM", "СМО"); }},
       {row(904, "003F.00.0150", "При указании кода СМО ее наименование не указывается", kPacient)},
       {adult(), {}}},
      {"OldPolicyWithoutIdentityDocument",
       {{{"ID", "1"}, {"FAM", "Иванов"}, {"IM", "Иван"}, {"OT", "Иванович"}, {"DR", "1980-01-15"}},
        policy("1", "123456")},
       {row(904, "003F.00.0340",
            "Для пациентов с полисом отличным от ЕНП организация выдавшая ДУЛ обязательна к "
            "заполнению(PACIENT->VPOLIS, PERS->DOCORG)",
            "VPOLIS"),
        row(904, "003F.00.0330",
            "Для пациентов с полисом отличным от ЕНП дата выдачи ДУЛ обязательна к "
            "заполнению(PACIENT->VPOLIS, PERS->DOCDATE)",
            "VPOLIS"),
        row(904, "003F.00.1730",
            "Для пациентов с полисом отличным от ЕНП номер ДУЛ обязателен к заполнению "
            "(PACIENT->VPOLIS, PERS->DOCNUM)",
            "VPOLIS"),
        row(904, "003F.00.1740",
            "Для пациентов с полисом отличным от ЕНП серия ДУЛ обязателен к заполнению "
            "(PACIENT->VPOLIS, PERS->DOCSER)",
            "VPOLIS"),
        row(904, "003F.00.1720",
            "Для пациентов с полисом отличным от ЕНП тип ДУЛ обязателен к "
            "заполнению(PACIENT->VPOLIS, PERS->DOCTYPE)",
            "VPOLIS")},
       {adult(), policy("1", "123456")}},
      {"BirthCertificateNeedsNoSeries",
       {without(with(adult(), "DOCTYPE", "3"), "DOCSER"), policy("1", "123456")},
       {row(904, "003F.00.1740",
            "Для пациентов с полисом отличным от ЕНП серия ДУЛ обязателен к заполнению "
            "(PACIENT->VPOLIS, PERS->DOCSER)",
            "VPOLIS")},
       {without(with(adult(), "DOCTYPE", "13"), "DOCSER"), policy("1", "123456")}},
      {"TemporaryCertificateOfEightDigits",
       {adult(), policy("2", "12345678")},
       {row(904, "004F.00.0240", "Номер полиса не соответствует типу ВС", "NPOLIS")},
       {adult(), policy("2", "123456789")}},
      {"OldPolicyWithLetters",
       {adult(), policy("1", "12AB")},
       {row(904, "004F.00.0230", "Номер полиса не соответствует полису старого образца", "NPOLIS"),
        row(903, "004F.00.0230",
            "Значение поля должно соответствовать маске ХХХХХХХХХХХХХХХХХХХ9 при VPOLIS = 1",
            "NPOLIS")},
       {adult(), policy("1", "1234")}},
      {"OldPolicyWithoutNumber",
       {adult(), policy("1", "")},
       {row(903, "004F.00.0230", "Не заполнен номер полиса (NPOLIS)", "VPOLIS")},
       {adult(), policy("1", "1234")}},
      // An empty number is an absent one: the row of the missing number, not the mask's.
      {"TemporaryCertificateWithAnEmptyNumber",
       {adult(), emptyNumber("2")},
       {row(903, "004F.00.0240", "Не заполнен номер полиса (NPOLIS)", "VPOLIS"),
        row(903, "", "Нарушение формата данных  T(20)(Тег не заполнен)", "NPOLIS")},
       {adult(), policy("2", "123456789")}},
      {"OldPolicyWithAnEmptyNumber",
       {adult(), emptyNumber("1")},
       {row(903, "004F.00.0230", "Не заполнен номер полиса (NPOLIS)", "VPOLIS"),
        row(903, "", "Нарушение формата данных  T(20)(Тег не заполнен)", "NPOLIS")},
       {adult(), policy("1", "1234")}},
      {"SpecialCaseWithPatronymic",
       {adult(), [](PatientRulesTest& t) { t.set("ZAP/Z_SL/OS_SLUCH", "2"); }},
       {row(904, "003F.00.0480",
            "элемент должен отсутствовать при выполнении условия \"NOVOR=0 и PERS.OT "
            "присутствует\"",
            "OS_SLUCH")},
       {with(without(adult(), "OT"), "DOST", "1;"),
        [](PatientRulesTest& t) { t.set("ZAP/Z_SL/OS_SLUCH", "2"); }}},
      {"NoPatronymicWithoutSpecialCase",
       {with(without(adult(), "OT"), "DOST", "1;"), {}},
       {row(904, "003F.00.0460",
            "OS_SLUCH должен быть указан при выполнении условия \"(NOVOR<>0 и последний символ "
            "2) или (PERS.OT отсутсвует)\"",
            "Z_SL")},
       {adult(), {}}},
      {"NewbornWithSurname",
       {with(newborn(), "FAM", "Иванов"), novor("12004241")},
       {row(904, "003F.00.1540",
            "Фамилия должна отсутствовать при выполнении условия (NOVOR<>0 или DOST=2)", "NOVOR")},
       {newborn(), novor("12004241")}},
      {"NewbornWithName",
       {with(newborn(), "IM", "Иван"), novor("12004241")},
       {row(904, "003F.00.1580",
            "Имя должно отсутствовать при выполнении условия (NOVOR<>0 или DOST=3)", "NOVOR")},
       {newborn(), novor("12004241")}},
      {"NewbornWithoutRepresentativeBirthDate",
       {without(newborn(), "DR_P"), novor("12004241")},
       {row(904, "003F.00.1690",
            "Не указана дата рождения представителя для новорожденного пациента (NOVOR<>0)",
            "NOVOR")},
       {newborn(), novor("12004241")}},
      {"SecondNewbornWithoutSpecialCase",
       {newborn(), novor("12004242")},
       {row(904, "003F.00.0460",
            "OS_SLUCH должен быть указан при выполнении условия \"(NOVOR<>0 и последний символ "
            "2) или (PERS.OT отсутсвует)\"",
            "Z_SL")},
       {newborn(),
        [](PatientRulesTest& t) {
          // Keeps the sign ending in 2 of the faulty variant, which demands a special case; the
          // OS_SLUCH set next meets that demand.
          t.set("ZAP/PACIENT/NOVOR", "12004242");
          t.set("ZAP/Z_SL/OS_SLUCH", "1");
        }}},
      {"NewbornRepresentativeWithoutPatronymic",
       {without(newborn(), "OT_P"), novor("12004241")},
       {row(904, "003F.00.0460",
            "OS_SLUCH должен быть указан при выполнении условия \"(NOVOR<>0 и последний символ "
            "2) или (PERS.OT отсутсвует)\"",
            "Z_SL")},
       {without(newborn(), "OT_P"),
        [](PatientRulesTest& t) {
          // The sign ends in 1, so the demand for OS_SLUCH comes here from the representative's
          // missing patronymic and not from the last digit. With OT_P present the same sign passes
          // without OS_SLUCH, as the neighbour of NewbornWithSurname shows.
          t.set("ZAP/PACIENT/NOVOR", "12004241");
          t.set("ZAP/Z_SL/OS_SLUCH", "1");
        }}},
      {"PassportOfAChild",
       {with(adult(), "DR", "2015-01-01"), {}},
       {row(904, "003K.00.1021", "Несоответствие типа УДЛ возрасту пациента (003K.00.1021)",
            "DATE_Z_1")},
       {with(with(adult(), "DR", "2015-01-01"), "DOCTYPE", "3"), {}}},
  };
}

// The neighbour's silence means something only because the first comparison shows that the rule is
// reached at all. Both use EXPECT, so a failure of the first does not hide the second.
TEST_P(PatientRulesTest, FaultGivesItsRowsAndTheNeighbourNone) {
  const PatientCase& c = GetParam();
  EXPECT_EQ(rowsOf(c.faulty), c.rows);
  EXPECT_EQ(rowsOf(c.neighbour), std::vector<Seen>{});
}

// The case name becomes the end of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Patients, PatientRulesTest, testing::ValuesIn(patientCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Rules that the registry's own region leaves out.
class PatientRegionTest : public PatientRulesTest {};

// A region with no rules of its own.
constexpr logic::Region kOtherRegion{1};

// A plain TEST_F on a fixture with a parameter interface: there is no parameter here, so neither
// the test nor the helpers it calls may use GetParam.
TEST_F(PatientRegionTest, RepresentativeOfAPatientWhoIsNoNewborn) {
  // FAM_P is the only representative column added, and it alone is enough to count as a
  // representative.
  const Variant represented{with(adult(), "FAM_P", "Иванова"), {}};
  EXPECT_EQ(rowsOf(represented), std::vector<Seen>{});
  region_ = kOtherRegion;
  EXPECT_EQ(rowsOf(represented),
            (std::vector<Seen>{row(904, "003F.00.1700",
                                   "Представитель должен отсутствовать при выполнении условия "
                                   "(NOVOR=0)",
                                   "NOVOR")}));
}

// Under the fixture's own region the same edit gives the two rows of NoInsurerAtAll, so the empty
// result here rests on the region set first.
TEST_F(PatientRegionTest, InsurerByNameRegionAsksNothingOfTheInsurer) {
  region_ = logic::Region::Novgorod;
  EXPECT_EQ(rowsOf({adult(), [](PatientRulesTest& t) { t.drop("ZAP/PACIENT/SMO"); }}),
            std::vector<Seen>{});
}

// One document is checked three times: in the fixture's region, in another region whose books
// agree with it, and in that region again with books that do not.
TEST_F(PatientRegionTest, TerritoryAndRegistrationNumberNeedTheirBooks) {
  const Variant territory{adult(), [](PatientRulesTest& t) {
                            t.set("ZAP/PACIENT/ST_OKATO", "91000");
                            t.set("ZAP/PACIENT/SMO_OGRN", "1020900000000");
                          }};
  EXPECT_EQ(rowsOf(territory), std::vector<Seen>{});
  region_ = kOtherRegion;
  books_->setBook(makeBook("T065", {"91000"}));
  // Each entry of this book joins an insurer code and an OGRN with a comma; 09001 is the insurer
  // of the registry, as the last expected row shows.
  books_->setBook(makeBook("T044", {"09001,1020900000000"}));
  EXPECT_EQ(rowsOf(territory), std::vector<Seen>{});
  // These take the place of the books set above. ST_OKATO 91000 is no longer listed, since only
  // 91401 is. The OGRN is still listed but belongs to 09002, so the second row is about the pair
  // with 09001 and not about an unknown number.
  books_->setBook(makeBook("T065", {"91401"}));
  books_->setBook(makeBook("T044", {"09002,1020900000000"}));
  EXPECT_EQ(rowsOf(territory),
            (std::vector<Seen>{
                row(903, "001F.00.0070", "ОКАТО не найден в справочнике F010", "ST_OKATO"),
                row(904, "001F.00.0090", "ОГРН \"1020900000000\" не соответствует СМО \"09001\"",
                    "SMO_OGRN")}));
}

}  // namespace
}  // namespace flk::zorn200::test
