#pragma once

#include "LicenceFixture.h"

namespace flk::nsi::test {

// The diagnosis tree of tblM001 and the oncology tables the derived books pair with it. N009 and
// N012 have no end dates at all, as current reference releases often have not.
inline void writeOncologyFiles(const NsiFixture& nsi) {
  nsi.write("M001-tree.xml", R"(<root><class><item><block><item1>
      <code><item2 ID="C50"/></code><code><item2 ID="C50.1"/></code>
      <code><item2 ID="C50.9"/></code><code><item2 ID="c50.7"/></code>
      <code><item2 ID="C51"/></code></item1></block></item></class></root>)");
  nsi.write("N007-1.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_Mrf>1</ID_Mrf><DATEBEG>01.09.2018</DATEBEG></zap>
      <zap><ID_Mrf>2</ID_Mrf><DATEBEG>01.09.2018</DATEBEG><DATEEND>31.12.2019</DATEEND></zap>
      </packet>)");
  nsi.write("N008-1.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_R_M>10</ID_R_M><ID_Mrf>1</ID_Mrf></zap>
      <zap><ID_R_M>11</ID_R_M><ID_Mrf>3</ID_Mrf></zap></packet>)");
  nsi.write("N009-1.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_M_D>100</ID_M_D><DS_Mrf>C50</DS_Mrf><ID_Mrf>1</ID_Mrf>
           <DATEBEG>01.09.2018</DATEBEG></zap>
      <zap><ID_M_D>101</ID_M_D><DS_Mrf>C51</DS_Mrf><ID_Mrf>9</ID_Mrf></zap></packet>)");
  nsi.write("N010-1.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_Igh>4</ID_Igh><DATEBEG>01.09.2018</DATEBEG><DATEEND>31.12.2030</DATEEND></zap>
      </packet>)");
  nsi.write("N011-1.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_R_I>40</ID_R_I><ID_Igh>4</ID_Igh></zap></packet>)");
  nsi.write("N012-1.xml", R"(<packet><ZGLV><VERSION>1.0</VERSION></ZGLV>
      <zap><ID_I_D>400</ID_I_D><DS_Igh>C50.1</DS_Igh><ID_Igh>4</ID_Igh>
           <DATEBEG>01.01.2020</DATEBEG></zap></packet>)");
}

// Everything a start-up needs except the tables V004_D and V005.
inline void writeStartupSet(const NsiFixture& nsi) {
  writeLicenceFiles(nsi);
  writeOncologyFiles(nsi);
  nsi.write("F003-1.xml", R"(<packet><medCompany MCOD="090001" NAM_MOP="Больница">
      <PODR><item2 ID_PODR="1"/></PODR></medCompany></packet>)");
  nsi.write("V009.xml", R"(<packet><zglv><version>1.0</version></zglv>
      <zap><IDRMP>101</IDRMP><RMPNAME>Выздоровление</RMPNAME></zap></packet>)");
  nsi.write("F010-2024.xml", R"(<packet><zglv><version>2.0</version></zglv>
      <zap><KOD_TF>09</KOD_TF><KOD_OKATO>46000</KOD_OKATO></zap></packet>)");
  nsi.write("K006-2024.xml", R"(<packet><zglv><version>4.6</version></zglv>
      <zap><IDK>1</IDK></zap></packet>)");
}

}  // namespace flk::nsi::test
