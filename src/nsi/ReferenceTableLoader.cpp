/*
 * Reads reference XML files into memory tables by three forms, which all get their document from a
 * ReferenceFolder. The general form chooses one of two layouts by the header's version, derives
 * the fields from the records in a first pass and fills the rows in a second. The forms for F003
 * and M001 have fixed fields and follow a fixed path of nested elements. The overloads taking a
 * path build a folder for that single call. A missing file brings a message in the general form
 * and an exception in the other two; a file that cannot be parsed throws in all three.
 */
#include "nsi/ReferenceTableLoader.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "nsi/ReferenceFolder.h"
#include "platform/TextEncoding.h"
#include "xml/Xml.h"

namespace flk::nsi {

namespace {

using xml::Node;

constexpr int kTextFieldSize = 200;

// Header versions whose files carry their data in elements.
constexpr std::array<std::string_view, 25> kElementLayoutVersions{
    "1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "2.0", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6",
    "3.0", "3.2", "3.4", "3.5", "3.6", "4.0", "4.1", "4.2", "4.3", "4.4", "4.5", "4.6"};

enum class Layout { Elements, Attributes, Unsupported };

// "u" is what headerVersion returns for a file without a header, and an empty version is treated
// alike. Other versions are compared as whole text: "4.6" is known, while "4.7" or a plain "1" is
// unsupported.
Layout layoutOf(std::string_view version) {
  if (version == "u" || version.empty()) {
    return Layout::Attributes;
  }
  for (const std::string_view known : kElementLayoutVersions) {
    if (known == version) {
      return Layout::Elements;
    }
  }
  return Layout::Unsupported;
}

// First child element whose name equals the given one without regard to case (federal files
// write their header in lower case).
Node childIgnoringCase(Node node, std::string_view name) {
  for (Node child = node.first_child(); child; child = child.next_sibling()) {
    // Siblings can also be comments or text, hence the check of the node type before the name.
    if (child.type() == pugi::node_element && platform::equalsIgnoreCase(child.name(), name)) {
      return child;
    }
  }
  return {};
}

std::string headerVersion(Node root) {
  const Node header = childIgnoringCase(root, "ZGLV");
  if (!header) {
    return "u";
  }
  return xml::text(childIgnoringCase(header, "VERSION"));
}

std::shared_ptr<const xml::LoadResult> openFile(ReferenceFolder& folder,
                                                const std::filesystem::path& path) {
  auto loaded = folder.share(path);
  if (!loaded->document) {
    // The path goes into the exception because callers show only its text, and the user must learn
    // which file failed.
    throw std::runtime_error(path.string() + ": " + loaded->error);
  }
  return loaded;
}

std::filesystem::path requireFile(const ReferenceFolder& folder, std::string_view mask) {
  auto path = folder.firstMatching(mask);
  if (!path) {
    throw std::runtime_error("no file " + std::string(mask));
  }
  return std::move(*path);
}

bool isHeader(Node record) {
  // Upper-casing the name lets a header written as "zglv" be recognised too, so it does not become
  // a data row.
  return platform::toUpperText(record.name()) == "ZGLV";
}

// Records may leave out elements, so the first pass gathers the union of field names in order of
// first appearance. Records with ID, NAME and with ID, DATEEND give the fields ID, NAME, DATEEND.
// The fields must exist before the second pass sets values by name.
void loadElementLayout(MemTable& table, Node root) {
  std::vector<std::string> names;
  for (const Node record : xml::containers(root)) {
    if (isHeader(record)) {
      continue;
    }
    for (const Node field : xml::containers(record)) {
      // Names are compared in upper case, so "Name" and "NAME" share one field; the second pass
      // has to convert them in the same way.
      std::string name = platform::toUpperText(field.name());
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
      }
    }
  }
  for (const std::string& name : names) {
    // "DATE" anywhere in the name makes a date field of size 0, as in DATEBEG or DATE_E; the other
    // fields are text of size 200.
    const bool isDate = name.find("DATE") != std::string::npos;
    table.addField(name, isDate ? FieldType::Date : FieldType::Text, isDate ? 0 : kTextFieldSize);
  }
  std::string keyField;
  for (const Node record : xml::containers(root)) {
    if (isHeader(record)) {
      continue;
    }
    const std::size_t row = table.appendRow();
    for (const Node field : xml::containers(record)) {
      // The key is the first field of the first record that has one, and later records do not
      // change it. With no fields at all it stays empty and no index is set.
      if (keyField.empty()) {
        keyField = platform::toUpperText(field.name());
      }
      table.setText(row, platform::toUpperText(field.name()), xml::text(field));
    }
  }
  if (!keyField.empty()) {
    table.setPrimaryIndex(keyField + "_index", keyField);
  }
}

std::size_t attributeCount(Node record) {
  std::size_t count = 0;
  for (auto attribute = record.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    ++count;
  }
  return count;
}

// The columns are the attributes of the record that has the most of them. The comparison is
// strict, so the earliest wins a tie: with counts 3, 5, 5 the second record is used.
void loadAttributeLayout(MemTable& table, Node root) {
  Node widest;
  std::size_t widestCount = 0;
  for (const Node record : xml::containers(root)) {
    if (const std::size_t count = attributeCount(record); count > widestCount) {
      widest = record;
      widestCount = count;
    }
  }
  // If no record has attributes, widest is still a null node, whose attribute list is empty, and
  // the table gets no fields.
  for (auto attribute = widest.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    table.addField(attribute.name(), FieldType::Text, kTextFieldSize);
  }
  for (const Node record : xml::containers(root)) {
    const std::size_t row = table.appendRow();
    for (std::size_t field = 0; field < table.fieldCount(); ++field) {
      const std::string& name = table.fields()[field].name;
      // The lookup by name is case-sensitive, and a record without the attribute leaves that cell
      // unset.
      if (const auto attribute = record.attribute(name.c_str())) {
        table.setText(row, static_cast<int>(field), attribute.value());
      }
    }
  }
  // The guard is needed because front() must not be called on an empty field list.
  if (table.fieldCount() > 0) {
    const std::string key = table.fields().front().name;
    table.setPrimaryIndex(key + "_index", key);
  }
}

// The result is joined directly to a mask, so a missing separator is added: "nsi" becomes "nsi/"
// where the platform uses a slash.
std::string folderText(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (!text.empty() && text.back() != std::filesystem::path::preferred_separator) {
    text += std::filesystem::path::preferred_separator;
  }
  return text;
}

std::string unsupportedVersionText(std::string_view version, const std::filesystem::path& path) {
  return "Версия (" + std::string(version) + ") файла " + path.string() +
         " не поддерживается утилитой";
}

}  // namespace

void LoadTableFromXML(MemTable& table, const std::filesystem::path& nsiFolder,
                      std::string_view mask, const ShowMessage& showMessage) {
  ReferenceFolder folder(nsiFolder);
  LoadTableFromXML(table, folder, mask, showMessage);
}

void LoadTableF003FromXML(MemTable& table, const std::filesystem::path& nsiFolder,
                          std::string_view mask) {
  ReferenceFolder folder(nsiFolder);
  LoadTableF003FromXML(table, folder, mask);
}

void LoadTableM001FromXML(MemTable& table, const std::filesystem::path& nsiFolder,
                          std::string_view mask) {
  ReferenceFolder folder(nsiFolder);
  LoadTableM001FromXML(table, folder, mask);
}

void LoadTableFromXML(MemTable& table, ReferenceFolder& folder, std::string_view mask,
                      const ShowMessage& showMessage) {
  const auto path = folder.firstMatching(mask);
  if (!path) {
    if (showMessage) {
      showMessage("Ошибка",
                  "Не найден файл по маске:" + folderText(folder.path()) + std::string(mask));
    }
    return;
  }
  const auto loaded = openFile(folder, *path);
  // Nodes are only handles into the document, so loaded has to stay alive until the table is
  // filled.
  const Node root = xml::rootElement(*loaded->document);
  const std::string version = headerVersion(root);
  switch (layoutOf(version)) {
    case Layout::Attributes:
      loadAttributeLayout(table, root);
      return;
    case Layout::Unsupported:
      if (showMessage) {
        showMessage("Ошибка", unsupportedVersionText(version, *path));
      }
      loadElementLayout(table, root);
      return;
    case Layout::Elements:
      loadElementLayout(table, root);
      return;
  }
}

void LoadTableF003FromXML(MemTable& table, ReferenceFolder& folder, std::string_view mask) {
  const auto loaded = openFile(folder, requireFile(folder, mask));
  table.addField("MCOD", FieldType::Text, 30);
  table.addField("ID_PODR", FieldType::Text, 30);
  table.addField("NAM_MOP", FieldType::Text, 512);
  // Held as text here, although the element layout would make a date field of this name. This form
  // sets no primary index either.
  table.addField("DATE_E", FieldType::Text, 512);
  for (const Node organisation : xml::containers(xml::rootElement(*loaded->document))) {
    // An organisation without the attribute yields an empty code and is skipped by the prefix test
    // below.
    const std::string_view code = organisation.attribute("MCOD").value();
    // Only the organisations of the served region.
    if (!code.starts_with("09")) {
      continue;
    }
    // At most one unit is taken per organisation, the item2 found under PODR; an organisation
    // without it gives no row.
    const Node unit = xml::nodeByName(xml::nodeByName(organisation, "PODR"), "item2");
    if (!unit) {
      continue;
    }
    const std::size_t row = table.appendRow();
    table.setText(row, "ID_PODR", unit.attribute("ID_PODR").value());
    table.setText(row, "MCOD", code);
    table.setText(row, "NAM_MOP", organisation.attribute("NAM_MOP").value());
    table.setText(row, "DATE_E", unit.attribute("DATE_E").value());
  }
}

// Descends through item, item1 and item2, and only the third level gives rows. If one top record's
// item holds two groups and the item1 of each holds three entries with an item2, six rows result.
// The codes of the upper levels are not stored.
void LoadTableM001FromXML(MemTable& table, ReferenceFolder& folder, std::string_view mask) {
  const auto loaded = openFile(folder, requireFile(folder, mask));
  table.addField("ID", FieldType::Text, 15);
  for (const Node first : xml::containers(xml::rootElement(*loaded->document))) {
    const Node firstItem = xml::nodeByName(first, "item");
    for (const Node second : xml::containers(firstItem)) {
      const Node secondItem = xml::nodeByName(second, "item1");
      for (const Node third : xml::containers(secondItem)) {
        const Node thirdItem = xml::nodeByName(third, "item2");
        if (thirdItem) {
          const std::size_t row = table.appendRow();
          // An item2 without the attribute still gets its row, with an empty ID.
          table.setText(row, "ID", thirdItem.attribute("ID").value());
        }
      }
    }
  }
  table.setPrimaryIndex("ID_index", "ID");
}

}  // namespace flk::nsi
