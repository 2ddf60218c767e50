#pragma once

#include <string_view>

#include "LicenceFixture.h"
#include "gen/ReferenceSet.h"
#include "platform/FileSearch.h"

namespace flk::nsi::test {

// The diagnosis tree of tblM001 and the oncology tables the derived books pair with it. N009 and
// N012 have no end dates at all, as current reference releases often have not.
inline void writeOncologyFiles(const NsiFixture& nsi) {
  nsi.write("M001-tree.xml", R"(<root><class><item><block><item1>
      <code><item2 ID="C50"/></code><code><item2 ID="C50.1"/></code>
      <code><item2 ID="C50.9"/></code><code><item2 ID="c50.7"/></code>
      <code><item2 ID="C51"/></code></item1></block></item></class></root>)");
  nsi.write("N007.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_Mrf>1</ID_Mrf><DATEBEG>01.09.2018</DATEBEG></zap>
      <zap><ID_Mrf>2</ID_Mrf><DATEBEG>01.09.2018</DATEBEG><DATEEND>31.12.2019</DATEEND></zap>
      </packet>)");
  nsi.write("N008.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_R_M>10</ID_R_M><ID_Mrf>1</ID_Mrf></zap>
      <zap><ID_R_M>11</ID_R_M><ID_Mrf>3</ID_Mrf></zap></packet>)");
  nsi.write("N009.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_M_D>100</ID_M_D><DS_Mrf>C50</DS_Mrf><ID_Mrf>1</ID_Mrf>
           <DATEBEG>01.09.2018</DATEBEG></zap>
      <zap><ID_M_D>101</ID_M_D><DS_Mrf>C51</DS_Mrf><ID_Mrf>9</ID_Mrf></zap></packet>)");
  nsi.write("N010.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_Igh>4</ID_Igh><DATEBEG>01.09.2018</DATEBEG><DATEEND>31.12.2030</DATEEND></zap>
      </packet>)");
  nsi.write("N011.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_R_I>40</ID_R_I><ID_Igh>4</ID_Igh></zap></packet>)");
  nsi.write("N012.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_I_D>400</ID_I_D><DS_Igh>C50.1</DS_Igh><ID_Igh>4</ID_Igh>
           <DATEBEG>01.01.2020</DATEBEG></zap></packet>)");
}

inline void removeMatching(const NsiFixture& nsi, std::string_view mask) {
  for (const auto& file : platform::findFiles(nsi.nsi(), mask)) {
    std::filesystem::remove(file);
  }
}

// The files of the tables these tests look into: each takes the place of the generated files
// of its mask.
inline constexpr std::string_view kFixtureMasks[] = {
    "V003-*.xml", "K008*.xml", "M001*.xml",  "N007*.xml", "N008*.xml", "N009*.xml", "N010*.xml",
    "N011*.xml",  "N012*.xml", "F003-*.xml", "V009.XML",  "F010*.xml", "K006*.xml"};

// Every file a start-up needs, as the generator writes them, with small files of known content
// for the licences, the oncology tables and the diagnosis tree the derived books pair, the
// organisations' units, V009, F010 and K006.
inline void writeStartupSet(const NsiFixture& nsi) {
  gen::writeReferenceSet(nsi.nsi());
  for (const std::string_view mask : kFixtureMasks) {
    removeMatching(nsi, mask);
  }
  writeLicenceFiles(nsi);
  writeOncologyFiles(nsi);
  nsi.write("F003-98754_2018_07_25_07_15.XML",
            R"(<packet><medCompany MCOD="090001" NAM_MOP="Больница">
      <PODR><item2 ID_PODR="1"/></PODR></medCompany></packet>)");
  nsi.write("V009.XML", R"(<packet><zglv><version>1.0</version></zglv>
      <zap><IDRMP>101</IDRMP><RMPNAME>Выздоровление</RMPNAME></zap></packet>)");
  nsi.write("F010-2024.xml", R"(<packet><zglv><version>2.0</version></zglv>
      <zap><KOD_TF>09</KOD_TF><KOD_OKATO>46000</KOD_OKATO></zap></packet>)");
  nsi.write("K006-2024.xml", R"(<packet><zglv><version>4.6</version></zglv>
      <zap><IDK>1</IDK></zap></packet>)");
}

}  // namespace flk::nsi::test
