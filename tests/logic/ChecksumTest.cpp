/*
 * Pins down the CRC-32 routines and the case checksum built on them. The checksum tests parse a
 * small registry, take its SL node and compare the resulting eight-digit text, either with a CRC
 * computed here from a hand-joined string or with that of a slightly changed case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "logic/CaseChecksum.h"
#include "logic/Crc32.h"
#include "platform/TextEncoding.h"
#include "xml/Xml.h"

namespace flk::logic {
namespace {

TEST(Crc32, IsTheStandardReflectedCrc) {
  // The CRC-32 of these nine digits is the algorithm's well-known check value.
  EXPECT_EQ(Crc32OfText("123456789"), 0xCBF43926U);
  EXPECT_EQ(Crc32OfText(""), 0U);
}

TEST(Crc32, StreamCarriesTheValueAcrossChunks) {
  const std::string big(100000, 'x');
  std::istringstream stream(big);
  EXPECT_EQ(Crc32OfStream(stream), Crc32OfText(big));
}

// USL_OK and IDDOKT sit in Z_SL, outside the SL node, and still enter the checksum.
std::string caseXml(const std::string& sl, const std::string& patient = "") {
  return "<ZL_LIST><ZAP><PACIENT>" + patient + "</PACIENT><Z_SL><USL_OK>3</USL_OK>" +
         "<IDDOKT>Z1</IDDOKT><SL>" + sl + "</SL></Z_SL></ZAP></ZL_LIST>";
}

std::string checksumOf(const std::string& text) {
  const auto loaded = xml::loadDocumentFromText(text);
  return SLCheckSum(xml::rootElement(*loaded.document).child("ZAP").child("Z_SL").child("SL"));
}

TEST(SLCheckSum, IsTheCrcOfTheJoinedValuesInWindows1251) {
  const std::string sl =
      "<PROFIL>97</PROFIL><DATE_1>2024-05-01</DATE_1><DATE_2>2024-05-03</DATE_2><DS1>J06.9</DS1>"
      "<DS2>I10</DS2><PRVS>76</PRVS><IDDOKT>Д7</IDDOKT>";
  const std::string patient = "<VPOLIS>3</VPOLIS><NPOLIS>7700000000000008</NPOLIS><NOVOR>0</NOVOR>";
  // Reads 3, 97, both dates, J06.9, I10, 76, Д7, Z1 and then the policy type, policy number and
  // NOVOR. The case's own IDDOKT precedes that of Z_SL. Д is one byte in Windows-1251 but two in
  // UTF-8, so skipping the conversion would change the CRC.
  const std::string joined =
      "3972024-05-012024-05-03J06.9I1076Д7Z137700000000000008"
      "0";
  // Eight digits and the terminating zero.
  char expected[9];
  std::snprintf(expected, sizeof expected, "%08X",
                static_cast<unsigned>(Crc32OfText(platform::utf8ToCp1251(joined))));
  EXPECT_EQ(checksumOf(caseXml(sl, patient)), expected);
}

TEST(SLCheckSum, TakesTextsAsWritten) {
  EXPECT_NE(checksumOf(caseXml("<DATE_1>2024-05-01</DATE_1>")),
            checksumOf(caseXml("<DATE_1>2024-5-1</DATE_1>")));
  EXPECT_NE(checksumOf(caseXml("<DS1>J06.9</DS1>")), checksumOf(caseXml("<DS1>J06.9 </DS1>")));
  // joined without separators: a character moved between neighbours keeps the value
  EXPECT_EQ(checksumOf(caseXml("<DS1>J06.9</DS1><DS2>I10</DS2>")),
            checksumOf(caseXml("<DS1>J06.</DS1><DS2>9I10</DS2>")));
}

TEST(SLCheckSum, AlwaysHasEightHexDigits) {
  // Written out by hand because caseXml() always adds USL_OK and IDDOKT. With no values the joined
  // text is empty and its CRC is 0.
  const std::string empty = "<ZL_LIST><ZAP><Z_SL><SL/></Z_SL></ZAP></ZL_LIST>";
  EXPECT_EQ(checksumOf(empty), "00000000");
  // a value below 0x10000000 keeps its leading zero
  EXPECT_EQ(checksumOf(caseXml("<DS1>X110</DS1>")), "050DB4AD");
}

}  // namespace
}  // namespace flk::logic
