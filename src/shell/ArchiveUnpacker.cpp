#include "shell/ArchiveUnpacker.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/TextEncoding.h"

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

std::string tooLargeTotalDetail(std::uintmax_t limit) {
  return "архив в распакованном виде больше " + std::to_string(limit) + " байт";
}

// Decides which entries to extract; false (with the reason) when the archive must be refused.
bool planEntries(zip_t* archive, const UnpackLimits& limits, std::vector<Entry>& entries,
                 UnpackError& error) {
  std::uintmax_t total = 0;
  // Names compare as the folder's file system would: without their letter case.
  std::unordered_set<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (rawName == nullptr) {
      error.text = "unreadable entry name";
      return false;
    }
    const std::string name(rawName);
    if (isAbsoluteName(name) || climbsOut(name)) {
      error.text = "entry outside the work folder: " + name;
      return false;
    }
    const std::string target = plainName(name);
    if (target.empty() || target == ".") {
      continue;  // a folder entry
    }
    if (!names.insert(platform::toUpperText(target)).second) {
      error.text = "two entries unpack to " + target;
      error.detail = "файл " + target + " встречается в архиве более одного раза";
      return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
      total += stat.size;
    }
    if (total > limits.total) {
      error.text = "archive unpacks to more than the allowed size";
      error.detail = tooLargeTotalDetail(limits.total);
      return false;
    }
    entries.push_back({index, target});
  }
  return true;
}

bool extractEntry(zip_t* archive, const Entry& entry, const std::filesystem::path& folder,
                  const UnpackLimits& limits, std::uintmax_t& written, UnpackError& error) {
  const std::unique_ptr<zip_file_t, ZipFileCloser> source(zip_fopen_index(archive, entry.index, 0));
  if (!source) {
    error.text = "cannot open entry " + entry.target + ": " + zip_strerror(archive);
    return false;
  }
  std::ofstream target(folder / entry.target, std::ios::binary | std::ios::trunc);
  if (!target) {
    error.text = "cannot create " + (folder / entry.target).string();
    error.workFolder = true;
    return false;
  }
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const zip_int64_t read = zip_fread(source.get(), buffer.data(), buffer.size());
    if (read < 0) {
      error.text = "cannot read entry " + entry.target;
      return false;
    }
    if (read == 0) {
      break;
    }
    // Sizes in the archive's directory may lie; count what really comes out.
    written += static_cast<std::uintmax_t>(read);
    if (written > limits.total) {
      error.text = "archive unpacks to more than the allowed size";
      error.detail = tooLargeTotalDetail(limits.total);
      return false;
    }
    if (!target.write(buffer.data(), read)) {
      break;
    }
  }
  if (!target.flush()) {
    error.text = "cannot write " + (folder / entry.target).string();
    error.workFolder = true;
    return false;
  }
  return true;
}

}  // namespace

bool unpackArchive(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                   UnpackError& error, const UnpackLimits& limits) {
  int code = 0;
  const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    error.text = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  std::vector<Entry> entries;
  if (!planEntries(archive.get(), limits, entries, error)) {
    return false;
  }
  std::uintmax_t written = 0;
  for (const auto& entry : entries) {
    if (!extractEntry(archive.get(), entry, folder, limits, written, error)) {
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
    : folder_(std::move(folder)), archive_(std::move(archive)) {}

TWaitThread::~TWaitThread() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TWaitThread::start() {
  thread_ = std::thread([this] {
    bool ok = false;
    try {
      ok = unpackArchive(archive_, folder_, error_);
    } catch (const std::exception& failure) {
      error_.text = failure.what();
    }
    ok_.store(ok, std::memory_order_relaxed);
    complete_.store(true, std::memory_order_release);
  });
}

}  // namespace flk::shell
