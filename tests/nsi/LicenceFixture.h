#pragma once

#include "NsiFixture.h"

namespace flk::nsi::test {

// A licensed-kind tree and the licences of two organisations. Dates in 2099 lie in the future.
//   1 (conditions 1, kind 12, profile 97)
//     2 (conditions 3, profile 5)           inherits kind 12
//       3 (conditions 2, profile 7)         inherits kind 12 from two levels up
//   10 ends in 2099: not a root; its child 11 is not licensed either
//   20 -> 21 ended in 2016 (profile 60) -> 22 (profile 61): both dropped
//   30 starts in 2099 (profile 70): itself licensed, its child 31 (profile 71) is not
//   40 has neither profiles, specialities nor conditions: no row
//   50 (conditions 3, no kind, profile 97): a key ending in ","
//   5 (profile 55) is licensed at the branch only from 2099
inline void writeLicenceFiles(const NsiFixture& nsi) {
  nsi.write("V003-2024.xml", R"(<packet>
    <zap ID="1" IS_GROUP="1" NAME="a" DATE_BEG="01.01.2015" USLMEDHELP_CODE="1" VIDMEDHELP_CODE="12">
      <PROFMEDHELP_LIST><p PROFMEDHELP="97"/></PROFMEDHELP_LIST></zap>
    <zap ID="2" IERARH="1" IS_GROUP="0" NAME="b" DATE_BEG="01.01.2015" USLMEDHELP_CODE="3">
      <PROFMEDHELP_LIST><p PROFMEDHELP="5"/></PROFMEDHELP_LIST></zap>
    <zap ID="3" IERARH="2" IS_GROUP="0" NAME="c" DATE_BEG="01.01.2015" USLMEDHELP_CODE="2">
      <PROFMEDHELP_LIST><p PROFMEDHELP="7"/></PROFMEDHELP_LIST></zap>
    <zap ID="10" IS_GROUP="1" NAME="d" DATE_BEG="01.01.2015" DATE_END="01.01.2099" USLMEDHELP_CODE="1">
      <PROFMEDHELP_LIST><p PROFMEDHELP="50"/></PROFMEDHELP_LIST></zap>
    <zap ID="11" IERARH="10" IS_GROUP="0" NAME="e" DATE_BEG="01.01.2015">
      <PROFMEDHELP_LIST><p PROFMEDHELP="51"/></PROFMEDHELP_LIST></zap>
    <zap ID="20" IS_GROUP="1" NAME="f" DATE_BEG="01.01.2015" USLMEDHELP_CODE="1"/>
    <zap ID="21" IERARH="20" IS_GROUP="0" NAME="g" DATE_BEG="01.01.2015" DATE_END="01.01.2016">
      <PROFMEDHELP_LIST><p PROFMEDHELP="60"/></PROFMEDHELP_LIST></zap>
    <zap ID="22" IERARH="21" IS_GROUP="0" NAME="h" DATE_BEG="01.01.2015">
      <PROFMEDHELP_LIST><p PROFMEDHELP="61"/></PROFMEDHELP_LIST></zap>
    <zap ID="30" IS_GROUP="1" NAME="i" DATE_BEG="01.01.2099" USLMEDHELP_CODE="1" VIDMEDHELP_CODE="13">
      <PROFMEDHELP_LIST><p PROFMEDHELP="70"/></PROFMEDHELP_LIST></zap>
    <zap ID="31" IERARH="30" IS_GROUP="0" NAME="j" DATE_BEG="01.01.2015">
      <PROFMEDHELP_LIST><p PROFMEDHELP="71"/></PROFMEDHELP_LIST></zap>
    <zap ID="40" IS_GROUP="0" NAME="k" DATE_BEG="01.01.2015"/>
    <zap ID="50" IS_GROUP="0" NAME="l" DATE_BEG="01.01.2015" USLMEDHELP_CODE="3">
      <PROFMEDHELP_LIST><p PROFMEDHELP="97"/></PROFMEDHELP_LIST></zap>
    <zap ID="5" IS_GROUP="0" NAME="m" DATE_BEG="01.01.2015" USLMEDHELP_CODE="1" VIDMEDHELP_CODE="12">
      <PROFMEDHELP_LIST><p PROFMEDHELP="55"/></PROFMEDHELP_LIST>
      <SPECIALMED_LIST><s SPECIALMED="27"/></SPECIALMED_LIST></zap>
    <zap ID="x" NAME="unreadable"/>
  </packet>)");
  nsi.write("K008-2024.xml", R"(<packet>
    <zglv><version>1.0</version><date>01.01.2024</date></zglv>
    <zap><N_ZAP>1</N_ZAP><LIC><CODE_MO>010001</CODE_MO><DATEBEG>01.01.2015</DATEBEG>
      <MO_BRANCHES><CODE>0001</CODE>
        <item><CODE>1</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>2</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>3</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>11</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>21</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>22</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>30</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>31</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>40</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>50</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
        <item><CODE>5</CODE><DATE_BEGIN>01.01.2099</DATE_BEGIN></item>
      </MO_BRANCHES></LIC></zap>
    <zap><N_ZAP>2</N_ZAP><LIC><CODE_MO>010002</CODE_MO><DATEBEG>01.01.2015</DATEBEG>
      <MO_BRANCHES><CODE>0002</CODE>
        <item><CODE>5</CODE><DATE_BEGIN>01.01.2015</DATE_BEGIN></item>
      </MO_BRANCHES></LIC></zap>
    <zap><N_ZAP>3</N_ZAP></zap>
  </packet>)");
}

}  // namespace flk::nsi::test
