/*
 * Writes the two licence books from one shared table of groups: the tree of licensable kinds of
 * work, and the licences that organisations hold. Both writers build an item code as the group id
 * * 100 plus the one-based position of the profile, so the licence file refers to the tree by the
 * same numbers. Group 9 and its child 901 stand outside the table and are written by hand, to give
 * a closed group and a licence item that starts in the future.
 */
#include "gen/BookWriter.h"

namespace flk::gen {

namespace {

// A group of licensed kinds of work: conditions and kind of care with the profiles it covers.
struct LicenceGroup {
  int id;
  int conditions;
  std::string_view kind;
  // Position matters, because a profile's place in the list becomes part of its item code. In
  // group 3 the profile 57 is eighth, so its code is 3 * 100 + 8 = 308. A list longer than 100
  // would run into the codes of the next group.
  std::vector<int> profiles;
};

const std::vector<LicenceGroup>& licenceGroups() {
  static const std::vector<LicenceGroup> groups = {
      {1, 1, "31", {97, 112, 100, 53, 81, 68, 60}},
      {2, 2, "31", {97, 112, 100, 53, 81, 68, 60}},
      {3, 3, "13", {97, 112, 100, 53, 81, 68, 60, 57}},
      {4, 3, "12", {97, 57, 68}},
      {5, 4, "21", {84}},
      {6, 1, "32", {100, 29}},
      {7, 2, "13", {97, 53, 60}},
  };
  return groups;
}

// The first setting found for the profile wins. A profile without one still gets a speciality: 35
// for profile 84, otherwise 76.
int specialityOf(int profile) {
  for (const auto& s : codes::profileSettings()) {
    if (s.profile == profile) {
      return s.speciality;
    }
  }
  return profile == 84 ? 35 : 76;
}

}  // namespace

void writeLicenceKinds(const std::filesystem::path& folder) {
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("packet");
  for (const auto& group : licenceGroups()) {
    const std::string id = text(group.id);
    xml.open("node", {{"ID", id},
                      {"IS_GROUP", "1"},
                      {"NAME", "Работы (услуги) по условиям оказания " + text(group.conditions)},
                      {"DATE_BEG", "01.01.2012"},
                      {"USLMEDHELP_CODE", text(group.conditions)},
                      {"VIDMEDHELP_CODE", group.kind}});
    // The group node is closed before its profiles are written: they are its siblings in the XML,
    // and IERARH ties them to it.
    xml.close();
    int index = 1;
    for (const int profile : group.profiles) {
      xml.open("node", {{"ID", text(group.id * 100 + index)},
                        {"IERARH", id},
                        {"IS_GROUP", "0"},
                        {"NAME", "Работы (услуги) по профилю " + text(profile)},
                        {"DATE_BEG", "01.01.2012"}});
      xml.open("PROFMEDHELP_LIST");
      xml.empty("item", {{"PROFMEDHELP", text(profile)}});
      xml.close();
      xml.open("SPECIALMED_LIST");
      xml.empty("item", {{"SPECIALMED", text(specialityOf(profile))}});
      xml.close();
      xml.close();
      ++index;
    }
  }
  // A closed group: nothing below a top node with an end date is licensed.
  xml.open("node", {{"ID", "9"},
                    {"IS_GROUP", "1"},
                    {"NAME", "Работы (услуги), исключённые из перечня"},
                    {"DATE_BEG", "01.01.2012"},
                    {"DATE_END", "31.12.2016"},
                    {"USLMEDHELP_CODE", "1"},
                    {"VIDMEDHELP_CODE", "31"}});
  xml.close();
  // The child has no end date of its own, so its closure shows only through the parent named in
  // IERARH.
  xml.open("node", {{"ID", "901"},
                    {"IERARH", "9"},
                    {"IS_GROUP", "0"},
                    {"NAME", "Работы (услуги) по профилю 136"},
                    {"DATE_BEG", "01.01.2012"}});
  xml.open("PROFMEDHELP_LIST");
  xml.empty("item", {{"PROFMEDHELP", "136"}});
  xml.close();
  xml.close();
  xml.close();
  saveOrThrow(xml, folder / "V003-2_2019_01_01_00_00.xml");
}

// Every organisation holds a licence for every licensed kind of work at its first branch, and
// one item that becomes valid only in the future.
void writeLicences(const std::filesystem::path& folder, const ReferenceSetOptions& options) {
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("packet");
  writeHeader(xml, "K008", "1.0");
  int record = 1;
  for (const auto& o : allOrganisations(options)) {
    xml.open("zap");
    xml.leaf("N_ZAP", text(record++));
    xml.open("LIC");
    xml.leaf("CODE_MO", o.code);
    xml.leaf("DATEBEG", "01.01.2015");
    xml.open("MO_BRANCHES");
    xml.leaf("CODE", "0001");
    for (const auto& group : licenceGroups()) {
      // Counting from 1 matches index in writeLicenceKinds; from 0 the codes would start at 100,
      // which the tree does not have.
      for (std::size_t i = 1; i <= group.profiles.size(); ++i) {
        xml.open("item");
        xml.leaf("CODE", text(group.id * 100 + static_cast<int>(i)));
        xml.leaf("DATE_BEGIN", "01.01.2015");
        xml.close();
      }
    }
    // The loops above cannot produce 901, as group 9 is not in licenceGroups().
    xml.open("item");
    xml.leaf("CODE", "901");
    xml.leaf("DATE_BEGIN", "01.01.2199");
    xml.close();
    xml.close();
    xml.close();
    xml.close();
  }
  xml.close();
  saveOrThrow(xml, folder / "K008-1_2025_01_15.xml");
}

}  // namespace flk::gen
