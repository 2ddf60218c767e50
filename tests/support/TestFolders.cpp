/*
 * Supplies the tests with throwaway folders, zip archives, repeatable filler text and whole-file
 * reading and writing. Both file helpers work in binary mode, so bytes such as a carriage return
 * come back as written.
 */
#include "TestFolders.h"

#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace flk::test {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, the counter the folders within
  // one. A folder left by an earlier process with the same id is cleared first.
  path_ = std::filesystem::temp_directory_path() /
          ("flk-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries,
              const std::string& password) {
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) {
    throw std::runtime_error("cannot create " + archive.string());
  }
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_source_begin_write(source);
    zip_source_write(source, content.data(), content.size());
    zip_source_commit_write(source);
    const zip_int64_t index =
        zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // After a successful add the archive owns the source; after a failed one it is still ours to
      // free.
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + name);
    }
    if (!password.empty() && zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index),
                                                     ZIP_EM_AES_256, password.c_str()) != 0) {
      zip_discard(zip);
      throw std::runtime_error("cannot encrypt " + name);
    }
  }
  if (zip_close(zip) != 0) {
    // A failed zip_close leaves the handle open, so it has to be discarded.
    zip_discard(zip);
    throw std::runtime_error("cannot write " + archive.string());
  }
}

std::string scatteredText(std::size_t bytes) {
  std::string text(bytes, ' ');
  unsigned state = 12345;
  for (char& c : text) {
    // Unsigned arithmetic wraps, so the sequence is repeatable. With 32 bits the first state is
    // 3554416254; its upper half, 54236, leaves 0 modulo 26, which gives the letter a.
    state = state * 1103515245 + 12345;
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  return text;
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace flk::test
