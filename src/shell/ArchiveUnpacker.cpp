/*
 * Unpacks the registry files of a zip archive into a work folder, or refuses the archive as a
 * whole. A first pass judges names, encryption and stated sizes and lists the entries before
 * anything is written; a second pass inflates those entries block by block and counts the real
 * bytes against the same limits. When an entry fails, the files of the whole list are removed.
 * TWaitThread runs this on its own thread and publishes the outcome through atomics that the
 * waiting thread polls.
 */
#include "shell/ArchiveUnpacker.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/FileSearch.h"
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
  // The bound is inclusive so that a name ending in a slash gets one last, empty part: for "a/"
  // start becomes 2, the size, and the loop ends there. Whole parts are compared, so a/../b climbs
  // out and a/..b does not.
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

bool refuse(UnpackError& error, std::string text, std::string detail) {
  error.text = std::move(text);
  error.detail = std::move(detail);
  return false;
}

struct Entry {
  zip_uint64_t index;
  std::string target;
  std::uintmax_t packed;  // bytes the file takes in the archive
};

// What one registry file and the whole archive unpack to: the sizes the archive states while
// planning, the bytes that really come out while extracting (stated sizes may lie).
class SizeBounds {
 public:
  explicit SizeBounds(const UnpackLimits& limits) : limits_(limits) {}

  // False (with the reason) when the file of that many bytes so far, or the archive with them,
  // passes a bound.
  bool admit(const Entry& entry, std::uintmax_t fileBytes, std::uintmax_t addedBytes,
             UnpackError& error) {
    // fileBytes is already the running size of the one file, so only addedBytes goes into the
    // total. Extraction passes each block and the sum so far; planning passes the stated size for
    // both.
    total_ += addedBytes;
    if (fileBytes > limits_.entry) {
      return refuse(error, "entry " + entry.target + " unpacks to more than the allowed size",
                    "файл " + entry.target + " в распакованном виде больше " +
                        std::to_string(limits_.entry) + " байт");
    }
    // Dividing, instead of multiplying packed, keeps the test from overflowing. With ratio 200 and
    // 100000 packed bytes, 20000199 bytes give 100000 and pass, while 20000200 give 100001 and are
    // refused. The ratio must not be zero.
    if (fileBytes > limits_.ratioFree && fileBytes / limits_.ratio > entry.packed) {
      return refuse(error, "entry " + entry.target + " inflates beyond the allowed ratio",
                    "файл " + entry.target + " сжат в архиве более чем в " +
                        std::to_string(limits_.ratio) + " раз");
    }
    if (total_ > limits_.total) {
      return refuse(error, "archive unpacks to more than the allowed size",
                    "архив в распакованном виде больше " + std::to_string(limits_.total) + " байт");
    }
    return true;
  }

 private:
  const UnpackLimits& limits_;
  std::uintmax_t total_ = 0;
};

bool isEncrypted(const zip_stat_t& stat) {
  // libzip marks in valid which fields it filled in; an unmarked encryption method counts here as
  // not encrypted, and such an entry may still fail when opened.
  return (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
}

// Decides which entries to extract; false (with the reason) when the archive must be refused.
bool planEntries(zip_t* archive, const UnpackLimits& limits, std::vector<Entry>& entries,
                 UnpackError& error) {
  SizeBounds stated(limits);
  // Names compare as the folder's file system would: without their letter case.
  std::unordered_set<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (rawName == nullptr) {
      return refuse(error, "unreadable entry name", "имя файла в архиве не читается");
    }
    const std::string name(rawName);
    // Judged before the mask, so even an entry that would not be unpacked gets the archive refused
    // when its path leaves the folder.
    if (isAbsoluteName(name) || climbsOut(name)) {
      return refuse(error, "entry outside the work folder: " + name,
                    "путь файла " + name + " ведёт за пределы папки распаковки");
    }
    const std::string target = plainName(name);
    if (target.empty() || target == "." || !platform::matchesMask(target, kRegistryFileMask)) {
      continue;  // a folder, or a file the run does not read
    }
    // Folders are dropped by now, so a/X.xml and b/x.xml both become X.XML here and the second is
    // refused; otherwise it could overwrite the first.
    if (!names.insert(platform::toUpperText(target)).second) {
      return refuse(error, "two entries unpack to " + target,
                    "файл " + target + " встречается в архиве более одного раза");
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
      return refuse(error, "unreadable entry " + target, "файл " + target + " в архиве повреждён");
    }
    if (isEncrypted(stat)) {
      return refuse(error, "encrypted entry " + target, "файл " + target + " зашифрован");
    }
    const bool sized = (stat.valid & ZIP_STAT_SIZE) != 0;
    const bool packedSized = (stat.valid & ZIP_STAT_COMP_SIZE) != 0;
    // An unknown packed size becomes the largest value, which the ratio test can never exceed; the
    // other two bounds still hold.
    Entry entry{index, target, packedSized ? stat.comp_size : UINTMAX_MAX};
    if (sized && !stated.admit(entry, stat.size, stat.size, error)) {
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

bool extractEntry(zip_t* archive, const Entry& entry, const std::filesystem::path& folder,
                  SizeBounds& bounds, UnpackError& error) {
  const std::unique_ptr<zip_file_t, ZipFileCloser> source(zip_fopen_index(archive, entry.index, 0));
  if (!source) {
    const int code = zip_error_code_zip(zip_get_error(archive));
    // Encryption may show only when the entry is opened, so the error code decides which reason
    // the sender reads.
    const bool locked =
        code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP;
    return refuse(error, "cannot open entry " + entry.target + ": " + zip_strerror(archive),
                  "файл " + entry.target + (locked ? " зашифрован" : " в архиве повреждён"));
  }
  std::ofstream target(folder / entry.target, std::ios::binary | std::ios::trunc);
  if (!target) {
    error.text = "cannot create " + (folder / entry.target).string();
    error.workFolder = true;
    return false;
  }
  std::array<char, 1 << 16> buffer;
  std::uintmax_t inflated = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(source.get(), buffer.data(), buffer.size());
    if (read < 0) {
      return refuse(error, "cannot read entry " + entry.target + ": " + zip_strerror(archive),
                    "файл " + entry.target + " в архиве повреждён");
    }
    if (read == 0) {
      break;
    }
    const auto bytes = static_cast<std::uintmax_t>(read);
    inflated += bytes;
    if (!bounds.admit(entry, inflated, bytes, error)) {
      return false;
    }
    if (!target.write(buffer.data(), read)) {
      break;
    }
  }
  // A failed write above leaves the stream in a failed state and ends up here too, together with
  // buffered bytes the disk cannot take. Both count as faults of the work folder.
  if (!target.flush()) {
    error.text = "cannot write " + (folder / entry.target).string();
    error.workFolder = true;
    return false;
  }
  return true;
}

// Why the archive cannot be opened as one, in the sender's words.
std::string unopenedDetail(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "файл не является zip-архивом";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
      return "архив не читается";
    default:
      return "архив повреждён";
  }
}

}  // namespace

bool unpackArchive(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                   UnpackError& error, const UnpackLimits& limits) {
  std::error_code sizeError;
  // When the size cannot be read, the path still goes on to zip_open, whose error code gives the
  // reason if that fails too.
  if (std::filesystem::file_size(archivePath, sizeError) == 0 && !sizeError) {
    return refuse(error, "empty archive", "архив пуст (0 байт)");
  }
  int code = 0;
  const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    const std::string text = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return refuse(error, text, unopenedDetail(code));
  }
  std::vector<Entry> entries;
  if (!planEntries(archive.get(), limits, entries, error)) {
    return false;
  }
  // A fresh counter: the stated sizes summed up while planning must not count against the real
  // bytes.
  SizeBounds unpacked(limits);
  for (const auto& entry : entries) {
    if (!extractEntry(archive.get(), entry, folder, unpacked, error)) {
      // extractEntry has closed its stream by now. Entries not reached yet may have no file, and
      // removing a missing file is no error.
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
  // Destroying a joinable std::thread ends the program, so this waits until the unpacking is over.
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TWaitThread::start() {
  // Call once: assigning to a thread that is still joinable ends the program.
  thread_ = std::thread([this] {
    bool ok = false;
    // An exception that leaves a thread's function ends the program, so a standard one becomes a
    // failed unpacking instead.
    try {
      ok = unpackArchive(archive_, folder_, error_);
    } catch (const std::exception& failure) {
      error_.text = failure.what();
      error_.detail = "архив не читается";
    }
    ok_.store(ok, std::memory_order_relaxed);
    // The release store also publishes error_, so error() may be read once complete() has been
    // seen true.
    complete_.store(true, std::memory_order_release);
  });
}

}  // namespace flk::shell
