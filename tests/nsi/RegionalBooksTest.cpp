#include <gtest/gtest.h>

#include "NsiFixture.h"
#include "nsi/NsiPak.h"
#include "nsi/RegionalBooks.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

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
    for (TNsi& book : loadRegionalBooks(nsi_.nsi())) {
      books_.setBook(std::move(book));
    }
  }

  NsiFixture nsi_;
  TNsiPak books_;
};

TEST_F(RegionalBooksTest, PairsAreKeyedByTheirValuesJoinedWithAComma) {
  books_.SetDateCheck(encodeDate(2018, 3, 1));
  EXPECT_TRUE(books_.isCodeInNsi("T017", "1,31"));
  EXPECT_FALSE(books_.isCodeInNsi("T017", "31,1"));
  EXPECT_FALSE(books_.isCodeInNsi("T017", "1,13"));
  EXPECT_TRUE(books_.isCodeInNsi("T014", "97"));
  EXPECT_FALSE(books_.isCodeInNsi("T014", "56"));
}

TEST_F(RegionalBooksTest, EntriesKeepTheirValidity) {
  EXPECT_TRUE(books_.isCodeInNsi("T017", "3,13", encodeDate(2017, 12, 1)));
  EXPECT_FALSE(books_.isCodeInNsi("T017", "3,13", encodeDate(2018, 1, 1)));
}

TEST_F(RegionalBooksTest, ABookWithoutAFileIsLeftOut) {
  EXPECT_EQ(books_.book("T001"), nullptr);
  EXPECT_THROW(static_cast<void>(books_.isCodeInNsi("T001", "451,M17.1")), NsiNotInitialised);
}

}  // namespace
}  // namespace flk::nsi
