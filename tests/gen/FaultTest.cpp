/*
 * Checks that each fault the generator can plant is visible in the archive it writes. Each case
 * pairs a fault name with a predicate over two parsed archives, one generated clean and one with
 * the fault, both from the same target options. The single test expects the predicate to hold for
 * that pair and to fail when the clean archive takes both places, so a predicate that is trivially
 * true is caught. The predicates depend on generate() having parsed the main and personal
 * documents.
 */
#include "GenTestSupport.h"
#include "gen/Faults.h"
#include "gen/SampleArchive.h"

#include <gtest/gtest.h>

#include <functional>

namespace flk::gen::test {
namespace {

// Owns all that a predicate may inspect. The nodes returned by the helpers are handles into these
// documents, so they must not outlive this object. Both pointers stay null when the archive has no
// entry for the main file.
struct Files {
  WrittenArchive written;
  std::map<std::string, std::string> entries;
  std::unique_ptr<pugi::xml_document> main;
  std::unique_ptr<pugi::xml_document> personal;
};

// An empty fault name asks for the clean archive. Its folder is named after the kind, such as
// "clean-H", so faults of one kind reuse it; each result has already read its entries into memory
// and does not depend on later writes there.
Files generate(const TempFolder& folder, const std::string& fault, const FaultTarget& target) {
  RegistryOptions options;
  options.kind = target.kind;
  options.year = target.year;
  options.month = target.month;
  options.records = target.records;
  // The empty name must not reach the set, because the generator rejects names it does not know.
  if (!fault.empty()) {
    options.faults.insert(fault);
  }
  Files f;
  f.written = writeSampleArchive(
      folder.path() / (fault.empty() ? std::string("clean-") + target.kind : fault), options);
  f.entries = readArchive(f.written.archive);
  // Only the main entry is probed. If it exists but the personal entry does not, at() throws.
  if (f.entries.count(f.written.mainFile) != 0) {
    f.main = parseXml(f.entries.at(f.written.mainFile));
    f.personal = parseXml(f.entries.at(f.written.personalFile));
  }
  return f;
}

// A missing element gives an empty node, and further child() calls on that are allowed. Records
// that use SLUCH instead of Z_SL therefore give an empty node here, and the legacy predicates walk
// the tree themselves.
pugi::xml_node firstCase(const Files& f) {
  return f.main->document_element().child("ZAP").child("Z_SL");
}

// Finds the first case whose USL_OK is 3, or gives an empty node. With no such case
// "no-disease-character" would hold for the clean archive too, and the test's second expectation
// would then fail.
pugi::xml_node firstOutpatient(const Files& f) {
  for (const auto zap : f.main->document_element().children("ZAP")) {
    if (std::string(zap.child("Z_SL").child_value("USL_OK")) == "3") {
      return zap.child("Z_SL");
    }
  }
  return {};
}

// Integer arithmetic keeps sums exact: "1234.50" gives 1234 * 100 + 50 = 123450. The text must
// have a point and exactly two decimals, since the fraction is added unscaled. Empty text makes
// stoll throw.
long long kopecks(const char* text) {
  const std::string s(text);
  const auto dot = s.find('.');
  return std::stoll(s.substr(0, dot)) * 100 + std::stoll(s.substr(dot + 1));
}

// Recomputes the total from the cases, so it can be held against the SUMMAV stated in SCHET.
long long caseTotal(const Files& f) {
  long long total = 0;
  for (const auto zap : f.main->document_element().children("ZAP")) {
    total += kopecks(zap.child("Z_SL").child_value("SUMV"));
  }
  return total;
}

// Gives the first match in document order, or an empty node that tests as false.
pugi::xml_node first(const Files& f, const char* xpath) {
  return f.main->select_node(xpath).node();
}

// No match reads as empty text, so comparing with a non-empty value also proves that the element
// exists.
std::string textAt(const Files& f, const char* xpath) {
  return first(f, xpath).child_value();
}

struct FaultCase {
  const char* fault;
  // Must return false when the clean archive is passed for both arguments; the test calls it that
  // way as well.
  std::function<bool(const Files& clean, const Files& faulty)> planted;
};

// Every name here must be one the generator knows, and the list must be as long as its catalogue.
// A new fault therefore needs a predicate here.
std::vector<FaultCase> faultCases() {
  return {
      {"wrong-sum",
       [](const Files&, const Files& f) {
         // The account total is 100.00 above the sum of its cases: cases adding up to 1500.00 go
         // with a SUMMAV of 1600.00.
         return kopecks(f.main->document_element().child("SCHET").child_value("SUMMAV")) ==
                caseTotal(f) + 10000;
       }},
      {"wrong-case-sum",
       [](const Files&, const Files& f) {
         const auto zsl = firstCase(f);
         // The first case claims 100.00 more than its SL, while SUMMAV still equals the sum of the
         // cases. That second half separates this fault from "wrong-sum", where the account total
         // itself is off.
         return kopecks(zsl.child_value("SUMV")) ==
                    kopecks(zsl.child("SL").child_value("SUM_M")) + 10000 &&
                kopecks(f.main->document_element().child("SCHET").child_value("SUMMAV")) ==
                    caseTotal(f);
       }},
      {"duplicate-nzap",
       [](const Files&, const Files& f) {
         const auto first = f.main->document_element().child("ZAP");
         // The std::string on the left makes this compare text. Two child_value() results are
         // plain pointers, and == would compare their addresses.
         return std::string(first.child_value("N_ZAP")) ==
                first.next_sibling("ZAP").child_value("N_ZAP");
       }},
      {"duplicate-idcase",
       [](const Files&, const Files& f) {
         const auto first = f.main->document_element().child("ZAP");
         return std::string(first.child("Z_SL").child_value("IDCASE")) ==
                first.next_sibling("ZAP").child("Z_SL").child_value("IDCASE");
       }},
      {"unknown-element",
       [](const Files&, const Files& f) {
         // The cast turns the node into a plain yes or no: the element counts as present even if
         // it is empty.
         return static_cast<bool>(firstCase(f).child("EXTRA_INFO"));
       }},
      {"missing-element",
       [](const Files&, const Files& f) {
         const auto second = f.main->document_element().child("ZAP").next_sibling("ZAP");
         // The second record must still have the element, which shows that it was taken from the
         // first case and not dropped from the whole file.
         return !firstCase(f).child("SL").child("NHISTORY") &&
                second.child("Z_SL").child("SL").child("NHISTORY");
       }},
      {"unknown-code",
       [](const Files&, const Files& f) {
         return std::string(firstCase(f).child("SL").child_value("PRVS")) == "999";
       }},
      {"unknown-diagnosis",
       [](const Files&, const Files& f) {
         return std::string(firstCase(f).child("SL").child_value("DS1")) == "Z99.9";
       }},
      {"expired-diagnosis",
       [](const Files&, const Files& f) {
         return std::string(firstOutpatient(f).child("SL").child_value("DS1")) == "U04.9";
       }},
      {"no-licence",
       [](const Files&, const Files& f) {
         const auto sl = firstOutpatient(f).child("SL");
         // The case and its first service must carry the same profile, so the planted profile does
         // not also create a mismatch between the two.
         return std::string(sl.child_value("PROFIL")) == "136" &&
                std::string(sl.child("USL").child_value("PROFIL")) == "136";
       }},
      {"bad-date",
       [](const Files&, const Files& f) {
         // Tells the date formats apart by the third character: "01.03.2025" has a point there,
         // "2025-03-01" has a digit.
         return std::string(firstCase(f).child("SL").child("USL").child_value("DATE_IN"))[2] == '.';
       }},
      {"repeated-diagnosis",
       [](const Files&, const Files& f) {
         const auto sl = firstOutpatient(f).child("SL");
         // An absent DS2 reads as empty text and so does not match a filled DS1.
         return std::string(sl.child_value("DS2")) == sl.child_value("DS1");
       }},
      {"zero-service-count",
       [](const Files&, const Files& f) {
         return std::string(firstCase(f).child("SL").child("USL").child_value("KOL_USL")) == "0";
       }},
      {"no-disease-character",
       [](const Files&, const Files& f) { return !firstOutpatient(f).child("SL").child("C_ZAB"); }},
      {"wrong-snils",
       [](const Files& clean, const Files& f) {
         const std::string before =
             clean.personal->document_element().child("PERS").child_value("SNILS");
         const std::string after =
             f.personal->document_element().child("PERS").child_value("SNILS");
         // The first 12 characters are the three digit groups, two hyphens and the space. They
         // must stay equal, so only the two control digits after them may differ.
         return before.substr(0, 12) == after.substr(0, 12) && before != after;
       }},
      {"patronymic-sex",
       [](const Files& clean, const Files& f) {
         const auto pers = f.personal->document_element().child("PERS");
         const std::string patronymic = pers.child_value("OT");
         // The suffix test works on bytes. It fits because parseXml() hands pugixml UTF-8,
         // whatever encoding the file was written in.
         const bool female = patronymic.ends_with("на");
         // Holds when a feminine ending meets W 1, or another ending meets a different W. The
         // patronymic must also differ from the clean one, so changing W alone would not count.
         return patronymic != clean.personal->document_element().child("PERS").child_value("OT") &&
                female == (std::string(pers.child_value("W")) == "1");
       }},
      {"newborn-surname",
       [](const Files&, const Files& f) {
         // Searches everyone, since the affected person need not come first. It also means that no
         // one in the clean file may have both DOST and FAM.
         for (const auto pers : f.personal->document_element().children("PERS")) {
           if (pers.child("DOST") && pers.child("FAM")) {
             return true;
           }
         }
         return false;
       }},
      {"policy-series",
       [](const Files&, const Files& f) {
         return std::string(f.main->document_element().child("ZAP").child("PACIENT").child_value(
                    "SPOLIS")) == "АБ";
       }},
      {"missing-person",
       [](const Files& clean, const Files& f) {
         const std::string id =
             f.main->document_element().child("ZAP").child("PACIENT").child_value("ID_PAC");
         const auto count = [](const Files& files) {
           const auto root = files.personal->document_element();
           return std::distance(root.children("PERS").begin(), root.children("PERS").end());
         };
         // The personal file must no longer start with the patient of the first record and must be
         // exactly one person shorter, for example 19 against 20. The count rules out a mere
         // reordering.
         return std::string(f.personal->document_element().child("PERS").child_value("ID_PAC")) !=
                    id &&
                count(f) + 1 == count(clean);
       }},
      {"wrong-filename",
       [](const Files&, const Files& f) {
         // FILENAME holds the name without its extension, so ".xml" is added before comparing it
         // with the entry name.
         return std::string(f.main->document_element().child("ZGLV").child_value("FILENAME")) +
                    ".xml" !=
                f.written.mainFile;
       }},
      {"wrong-version",
       [](const Files& clean, const Files& f) {
         // The right version depends on kind and month, so the clean archive serves as the
         // yardstick instead of a constant.
         return std::string(f.main->document_element().child("ZGLV").child_value("VERSION")) !=
                clean.main->document_element().child("ZGLV").child_value("VERSION");
       }},
      {"wrong-result",
       [](const Files& clean, const Files& f) {
         const std::string result = firstCase(f).child_value("RSLT");
         // A fitting result starts with the digit of USL_OK. With USL_OK 1, a result of 301 counts
         // as planted and 101 does not.
         return result != firstCase(clean).child_value("RSLT") &&
                result.substr(0, 1) != firstCase(f).child_value("USL_OK");
       }},
      {"dispensary-without-dn",
       [](const Files&, const Files& f) {
         for (const auto zap : f.main->document_element().children("ZAP")) {
           const auto sl = zap.child("Z_SL").child("SL");
           // Any such case anywhere in the file is enough, so in the clean archive every case with
           // P_CEL 1.3 needs a DN.
           if (std::string(sl.child_value("P_CEL")) == "1.3" && !sl.child("DN")) {
             return true;
           }
         }
         return false;
       }},
      {"long-stay",
       [](const Files& clean, const Files& f) {
         // Reads KD_Z from the first case with USL_OK 1. Without one both archives give 0, and 0
         // == 0 + 1 is false, so the predicate cannot pass by accident.
         const auto bedDays = [](const Files& files) {
           for (const auto zap : files.main->document_element().children("ZAP")) {
             const auto zsl = zap.child("Z_SL");
             if (std::string(zsl.child_value("USL_OK")) == "1") {
               return std::stoi(zsl.child_value("KD_Z"));
             }
           }
           return 0;
         };
         return bedDays(f) == bedDays(clean) + 1;
       }},
      {"bad-coupon-number",
       [](const Files&, const Files& f) {
         return std::string(firstCase(f).child("SL").child_value("TAL_NUM")) == "09.2024.0001.001";
       }},
      {"bad-archive-name",
       [](const Files&, const Files& f) {
         // islower() is undefined for negative values, hence the cast to unsigned char.
         return std::islower(static_cast<unsigned char>(f.written.archive.filename().string()[0]));
       }},
      {"extra-file", [](const Files&, const Files& f) { return f.entries.size() == 4; }},
      {"onco-no-consilium",
       [](const Files&, const Files& f) {
         // CONS is gone from the first case but must survive elsewhere, so a file without any CONS
         // does not pass.
         return !firstCase(f).child("SL").child("CONS") && first(f, "//CONS");
       }},
      {"onco-referral-method",
       [](const Files&, const Files& f) {
         const auto napr = firstCase(f).child("SL").child("NAPR");
         return std::string(napr.child_value("NAPR_V")) == "2" && napr.child("MET_ISSL");
       }},
      {"onco-no-stage",
       [](const Files&, const Files& f) {
         return !firstCase(f).child("SL").child("ONK_SL").child("STAD") && first(f, "//STAD");
       }},
      {"onco-surgery-type",
       [](const Files&, const Files& f) {
         // A missing parent would also read as no HIR_TIP. The check against the clean archive
         // rules that out, because there the whole path has to exist.
         return !firstCase(f).child("SL").child("ONK_SL").child("ONK_USL").child("HIR_TIP");
       }},
      {"onco-diagnostic-result",
       [](const Files&, const Files& f) {
         const auto study = firstCase(f).child("SL").child("ONK_SL").child("B_DIAG");
         const std::string code = study.child_value("DIAG_CODE");
         const std::string result = study.child_value("DIAG_RSLT");
         // Either pair counts as planted, because the result that does not fit depends on the code
         // already in the study.
         return (code == "1" && result == "3") || (code == "2" && result == "1");
       }},
      {"onco-scheme-none",
       [](const Files&, const Files& f) {
         return textAt(f, "//LEK_PR/CODE_SH") == "нет" && !first(f, "//LEK_PR").child("REGNUM_DOP");
       }},
      {"onco-no-regnum-dop",
       [](const Files&, const Files& f) {
         return textAt(f, "//LEK_PR/CODE_SH") == "sh0001" &&
                !first(f, "//LEK_PR").child("REGNUM_DOP");
       }},
      {"onco-injection-amount",
       [](const Files&, const Files& f) { return textAt(f, "//INJ/KV_INJ") == "2"; }},
      {"onco-injection-reduction",
       [](const Files&, const Files& f) {
         // The first half requires an injection to exist; without it an archive with no INJ would
         // pass.
         return first(f, "//INJ") && !first(f, "//INJ").child("RED_INJ");
       }},
      {"onco-biomarker",
       [](const Files&, const Files& f) { return textAt(f, "//LEK_PR/REGNUM") == "002121"; }},
      {"no-med-dev",
       [](const Files& clean, const Files& f) {
         const auto count = [](const Files& files, const char* xpath) {
           return files.main->select_nodes(xpath).size();
         };
         const char* stents = "//USL[CODE_USL='A16.12.004.009']";
         // The services themselves must remain, in the same number, and just one MED_DEV may
         // vanish, for example 3 in the clean file and 2 here. Deleting the service along with its
         // device would not count.
         return count(f, stents) > 0 && count(f, stents) == count(clean, stents) &&
                count(f, "//MED_DEV") + 1 == count(clean, "//MED_DEV");
       }},
      {"disp-naz-method",
       [](const Files&, const Files& f) {
         return static_cast<bool>(first(f, "//NAZ").child("NAZ_V"));
       }},
      {"legacy-no-board-decision",
       [](const Files&, const Files& f) {
         const auto sluch = f.main->document_element().child("ZAP").child("SLUCH");
         // Another SLUCH must still have its VK, so the element is missing from the first record
         // only.
         return std::string(sluch.child_value("IDSP")) == "33" && !sluch.child("VK") &&
                first(f, "//SLUCH/VK");
       }},
      {"legacy-kind-of-care",
       [](const Files& clean, const Files& f) {
         const auto kind = [](const Files& files) {
           return std::string(
               files.main->document_element().child("ZAP").child("SLUCH").child_value("VIDPOM"));
         };
         // Both values are fixed, so this depends on the first clean record having VIDPOM 32. A
         // change in the order of generated records can break it.
         return kind(f) == "13" && kind(clean) == "32";
       }},
  };
}

TEST(FaultTest, EveryFaultChangesWhatItSays) {
  TempFolder folder;
  // Together with isKnownFault() below, this makes the test fail when a fault is added to the
  // catalogue but not to the list above.
  ASSERT_EQ(faultCases().size(), faultCatalogue().size());
  for (const auto& fc : faultCases()) {
    SCOPED_TRACE(fc.fault);
    EXPECT_TRUE(isKnownFault(fc.fault));
    // Each fault needs an archive that can show it: the legacy ones need SLUCH records, several
    // onco ones need ONK_SL. The target supplies the kind, date and record count for that.
    const FaultTarget target = faultTarget(fc.fault);
    // Both archives use the same options apart from the fault, including the default seed, so they
    // can be compared record by record.
    const Files clean = generate(folder, "", target);
    const Files faulty = generate(folder, fc.fault, target);
    EXPECT_TRUE(fc.planted(clean, faulty));
    // Without the fault the same check does not hold.
    EXPECT_FALSE(fc.planted(clean, clean));
  }
}

}  // namespace
}  // namespace flk::gen::test
