#include "shell/ArchiveUnpacker.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace flk::shell {
namespace {

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool isAbsoluteName(const std::string& name) {
  return name.starts_with('/') || name.starts_with('\\') || (name.size() > 1 && name[1] == ':');
}

bool climbsOut(const std::string& name) {
  std::size_t start = 0;
  while (start <= name.size()) {
    const auto end = name.find_first_of("/\\", start);
    const auto part =
        name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") {
      return true;
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return false;
}

std::string plainName(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

struct Entry {
  zip_uint64_t index;
  std::string target;
};

// Decides which entries to extract; false (with the reason) when the archive must be refused.
bool planEntries(zip_t* archive, std::uintmax_t limit, std::vector<Entry>& entries,
                 std::string& error) {
  std::uintmax_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (rawName == nullptr) {
      error = "unreadable entry name";
      return false;
    }
    const std::string name(rawName);
    if (isAbsoluteName(name) || climbsOut(name)) {
      error = "entry outside the work folder: " + name;
      return false;
    }
    const std::string target = plainName(name);
    if (target.empty() || target == ".") {
      continue;  // a folder entry
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
      total += stat.size;
    }
    if (total > limit) {
      error = "archive unpacks to more than the allowed size";
      return false;
    }
    entries.push_back({index, target});
  }
  return true;
}

bool extractEntry(zip_t* archive, const Entry& entry, const std::filesystem::path& folder,
                  std::uintmax_t limit, std::uintmax_t& written, std::string& error) {
  const std::unique_ptr<zip_file_t, ZipFileCloser> source(zip_fopen_index(archive, entry.index, 0));
  if (!source) {
    error = "cannot open entry " + entry.target + ": " + zip_strerror(archive);
    return false;
  }
  std::ofstream target(folder / entry.target, std::ios::binary | std::ios::trunc);
  if (!target) {
    error = "cannot create " + entry.target;
    return false;
  }
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const zip_int64_t read = zip_fread(source.get(), buffer.data(), buffer.size());
    if (read < 0) {
      error = "cannot read entry " + entry.target;
      return false;
    }
    if (read == 0) {
      break;
    }
    // Sizes in the archive's directory may lie; count what really comes out.
    written += static_cast<std::uintmax_t>(read);
    if (written > limit) {
      error = "archive unpacks to more than the allowed size";
      return false;
    }
    target.write(buffer.data(), read);
  }
  return static_cast<bool>(target.flush());
}

}  // namespace

bool unpackArchive(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                   std::string& error, std::uintmax_t limit) {
  int code = 0;
  const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  std::vector<Entry> entries;
  if (!planEntries(archive.get(), limit, entries, error)) {
    return false;
  }
  std::uintmax_t written = 0;
  for (const auto& entry : entries) {
    if (!extractEntry(archive.get(), entry, folder, limit, written, error)) {
      for (const auto& done : entries) {
        std::error_code ignored;
        std::filesystem::remove(folder / done.target, ignored);
      }
      return false;
    }
  }
  return true;
}

TWaitThread::TWaitThread(std::filesystem::path folder, std::filesystem::path archive)
    : FPath(std::move(folder)), Ffilename(std::move(archive)) {}

TWaitThread::~TWaitThread() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TWaitThread::start() {
  thread_ = std::thread([this] {
    bool ok = false;
    try {
      ok = unpackArchive(Ffilename, FPath, error_);
    } catch (const std::exception& failure) {
      error_ = failure.what();
    }
    FIsOK.store(ok, std::memory_order_relaxed);
    FIsComplete.store(true, std::memory_order_release);
  });
}

}  // namespace flk::shell
