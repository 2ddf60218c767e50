/*
 * Supplies the list of organisations and writes the organisation book from it. The licence writer
 * takes the same list, so the two books agree on the codes. The expired organisation and the one
 * from another region are added only while the book is written, not through the list.
 */
#include "gen/BookWriter.h"

namespace flk::gen {

std::vector<Organisation> allOrganisations(const ReferenceSetOptions& options) {
  std::vector<Organisation> out;
  for (const auto& o : codes::organisations()) {
    out.push_back({std::string(o.code), std::string(o.name)});
  }
  if (options.fullSize) {
    // Adds 3000 organisations, 090100 to 093099; starting at 100 keeps them clear of the
    // hand-written 090099.
    for (int n = 100; n < 3100; ++n) {
      out.push_back({"09" + padded(n, 4), "ГБУЗ \"Медицинская организация № " + text(n) + "\""});
    }
  }
  return out;
}

// Organisations with their units: the book reads the organisation's attributes, the units table
// the first unit of each organisation of the region.
void writeOrganisations(const std::filesystem::path& folder, const ReferenceSetOptions& options) {
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("packet");
  writeHeader(xml, "F003", "2.1");
  const auto writeOne = [&](const std::string& code, const std::string& name,
                            std::string_view begin, std::string_view end) {
    // An empty end means the organisation is still open, and D_END is then left out instead of
    // being written empty.
    if (end.empty()) {
      xml.open("medCompany", {{"MCOD", code}, {"NAM_MOP", name}, {"D_BEGIN", begin}});
    } else {
      xml.open("medCompany",
               {{"MCOD", code}, {"NAM_MOP", name}, {"D_BEGIN", begin}, {"D_END", end}});
    }
    xml.open("PODR");
    for (int unit = 1; unit <= 3; ++unit) {
      // Unit 1 must carry the code that codes::unitOf gives; units 2 and 3 just append their
      // number to the organisation code.
      const std::string unitCode = unit == 1 ? codes::unitOf(code) : code + padded(unit, 2);
      xml.empty("item2", {{"ID_PODR", unitCode}, {"NAM_PODR", "Подразделение " + text(unit)}});
    }
    xml.close();
    xml.close();
  };
  for (const auto& o : allOrganisations(options)) {
    writeOne(o.code, o.name, kOpenStart, {});
  }
  writeOne("090099", "ГБУЗ \"Закрытая участковая больница\"", kExpiredStart, kExpiredEnd);
  writeOne("010001", "ГБУЗ \"Больница другого региона\"", kOpenStart, {});
  xml.close();
  saveOrThrow(xml, folder / "F003-98754_2018_07_25_07_15.XML");
}

}  // namespace flk::gen
