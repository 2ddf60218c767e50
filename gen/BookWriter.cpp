/*
 * Turns a catalogue line into a finished file: writeBook asks the BookFile for its entries,
 * streams them through an XmlWriter in the line's layout and saves the result under the folder.
 * The writer nests by open and close calls, so each open here needs its matching close.
 */
#include "gen/BookWriter.h"

#include <stdexcept>

namespace flk::gen {

namespace {

// Opens a group element when the part before the slash changes and closes it when the next field
// leaves that group. Fields of one group must therefore be adjacent; the check after the loop
// closes a group that ends the entry.
void writeFields(XmlWriter& xml, const Entry& entry) {
  std::string openGroup;
  for (const auto& [name, value] : entry) {
    const auto slash = name.find('/');
    const std::string group = slash == std::string::npos ? std::string() : name.substr(0, slash);
    if (group != openGroup) {
      if (!openGroup.empty()) {
        xml.close();
      }
      if (!group.empty()) {
        xml.open(group);
      }
      openGroup = group;
    }
    xml.leaf(slash == std::string::npos ? name : name.substr(slash + 1), value);
  }
  if (!openGroup.empty()) {
    xml.close();
  }
}

}  // namespace

void writeHeader(XmlWriter& xml, std::string_view type, std::string_view version, bool capitals) {
  xml.open(capitals ? "ZGLV" : "zglv");
  xml.leaf(capitals ? "TYPE" : "type", type);
  xml.leaf(capitals ? "VERSION" : "version", version);
  xml.leaf(capitals ? "DATE" : "date", kFileDate);
  xml.close();
}

void saveOrThrow(XmlWriter& xml, const std::filesystem::path& path) {
  if (!xml.save(path)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void writeBook(const std::filesystem::path& folder, const BookFile& book,
               const ReferenceSetOptions& options) {
  XmlWriter xml(book.encoding);
  const Entries entries = book.entries(options);
  switch (book.layout) {
    case Layout::Elements:
    case Layout::Regional:
      xml.open("packet");
      writeHeader(xml, book.book, book.version, book.layout == Layout::Regional);
      for (const auto& entry : entries) {
        xml.open("zap");
        writeFields(xml, entry);
        xml.close();
      }
      xml.close();
      break;
    case Layout::Attributes:
      xml.open("packet");
      for (const auto& entry : entries) {
        // The whole entry becomes attributes without passing through writeFields, so slashes in
        // field names are not split in this layout.
        xml.empty("rec", entry);
      }
      xml.close();
      break;
    case Layout::EntriesForm:
      xml.open("refbook", {{"oid", book.book}});
      xml.open("entries");
      for (const auto& entry : entries) {
        xml.open("entry");
        writeFields(xml, entry);
        xml.close();
      }
      xml.close();
      xml.close();
      break;
  }
  saveOrThrow(xml, folder / book.file);
}

}  // namespace flk::gen
