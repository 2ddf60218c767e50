#include <gtest/gtest.h>

#include "NsiFixture.h"
#include "nsi/NsiPak.h"
#include "nsi/RegionalBooks.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

using platform::DateTime;
using platform::encodeDate;
using test::NsiFixture;

// The regional books of the older registry format, read from small files of the general form.
class RegionalBooksTest : public testing::Test {
 protected:
  RegionalBooksTest() {
    nsi_.write("T017-2018.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
        <zap><USL_OK>1</USL_OK><VIDPOM>31</VIDPOM><DATEBEG>01.01.2015</DATEBEG></zap>
        <zap><USL_OK>3</USL_OK><VIDPOM>13</VIDPOM><DATEBEG>01.01.2015</DATEBEG>
          <DATEEND>31.12.2017</DATEEND></zap></packet>)");
    nsi_.write("T014.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
        <zap><PROFIL>97</PROFIL></zap><zap><PROFIL>84</PROFIL></zap></packet>)");
    // Written as the books T052/T054: a key of its own, a name and the period under DATE_BEG.
    nsi_.write("T015.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
        <zap><CODEST>97,76</CODEST><NAME>Терапия: терапевт</NAME>
          <DATE_BEG>01.01.2015</DATE_BEG><DATE_END></DATE_END></zap>
        <zap><CODEST>100,100</CODEST><NAME>Травматология: травматолог</NAME>
          <DATE_BEG>01.01.2015</DATE_BEG><DATE_END>31.12.2017</DATE_END></zap></packet>)");
    nsi_.write("T016.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
        <zap><CODE_MES>st100</CODE_MES><TARIF>1000.00</TARIF><DATE_BEGIN>01.01.2018</DATE_BEGIN>
          <DATE_END>31.12.2018</DATE_END></zap></packet>)");
    for (TNsi& book : loadRegionalBooks(nsi_.nsi())) {
      books_.setBook(std::move(book));
    }
  }

  NsiFixture nsi_;
  TNsiPak books_;
};

struct BookCase {
  const char* book;
  const char* key;
  DateTime date;
  bool found;
};

void PrintTo(const BookCase& c, std::ostream* os) {
  *os << c.book << " " << c.key << " on day " << c.date;
}

TEST_F(RegionalBooksTest, EachFormOfTheFileGivesItsKeysAndPeriods) {
  const BookCase cases[] = {
      // Values joined by "," in field order, the period under DATEBEG/DATEEND left out of the key.
      {"T017", "1,31", encodeDate(2018, 3, 1), true},
      {"T017", "31,1", encodeDate(2018, 3, 1), false},
      {"T017", "1,13", encodeDate(2018, 3, 1), false},
      {"T017", "1,31,01.01.2015", encodeDate(2018, 3, 1), false},
      {"T017", "3,13", encodeDate(2017, 12, 31), true},
      {"T017", "3,13", encodeDate(2018, 1, 1), false},
      // One value, no period: open.
      {"T014", "97", encodeDate(2018, 3, 1), true},
      {"T014", "56", encodeDate(2018, 3, 1), false},
      // CODEST is the key; the name stays out of it; DATE_BEG/DATE_END give the period.
      {"T015", "97,76", encodeDate(2018, 3, 1), true},
      {"T015", "97,76,Терапия: терапевт", encodeDate(2018, 3, 1), false},
      {"T015", "97,76", encodeDate(2014, 12, 31), false},
      {"T015", "100,100", encodeDate(2017, 12, 31), true},
      {"T015", "100,100", encodeDate(2018, 1, 1), false},
      // DATE_BEGIN/DATE_END, the names of a book built from a dataset.
      {"T016", "st100,1000.00", encodeDate(2018, 3, 1), true},
      {"T016", "st100,1000.00", encodeDate(2017, 12, 31), false},
      {"T016", "st100,1000.00", encodeDate(2019, 1, 1), false},
  };
  for (const BookCase& c : cases) {
    EXPECT_EQ(books_.isCodeInNsi(c.book, c.key, c.date), c.found) << testing::PrintToString(c);
  }
}

TEST_F(RegionalBooksTest, ABookWithoutAFileIsLeftOut) {
  EXPECT_EQ(books_.book("T001"), nullptr);
  EXPECT_THROW(static_cast<void>(books_.isCodeInNsi("T001", "451,M17.1")), NsiNotInitialised);
}

}  // namespace
}  // namespace flk::nsi
