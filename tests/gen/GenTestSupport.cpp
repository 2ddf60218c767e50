/*
 * Reads generated archives back for the tests: readArchive() unpacks each entry to raw bytes, and
 * parseXml() turns such bytes into a document with UTF-8 text.
 */
#include "GenTestSupport.h"

#include "platform/TextEncoding.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace flk::gen::test {

std::unique_ptr<pugi::xml_document> parseXml(const std::string& bytes) {
  // The name counts only inside the XML declaration, before "?>"; the same words in the body do
  // not trigger a conversion.
  const bool cp1251 = bytes.find("windows-1251") != std::string::npos &&
                      bytes.find("windows-1251") < bytes.find("?>");
  const std::string text = cp1251 ? platform::cp1251ToUtf8(bytes) : bytes;
  auto document = std::make_unique<pugi::xml_document>();
  // UTF-8 is forced because converted text still declares windows-1251.
  const auto result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  EXPECT_TRUE(result) << result.description();
  return document;
}

std::map<std::string, std::string> readArchive(const std::filesystem::path& path) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  // Records a failure and returns an empty map, so the calling test goes on.
  if (archive == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return entries;
  }
  const auto count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    entries[stat.name] = std::move(bytes);
  }
  zip_close(archive);
  return entries;
}

}  // namespace flk::gen::test
