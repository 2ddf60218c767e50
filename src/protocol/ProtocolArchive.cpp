/*
 * Writes a one-entry zip archive with libzip and reports failure as text. Adding an entry only
 * registers its source; the data is compressed and written by zip_close, so the content must stay
 * alive until then. Each early return leaves the handle to discard the pending changes.
 */
#include "protocol/ProtocolArchive.h"

#include <zip.h>

#include <memory>

namespace flk::protocol {
namespace {

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

std::string zipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

std::string writeSingleFileArchive(const std::filesystem::path& archivePath,
                                   std::string_view entryName, std::string_view content) {
  int code = 0;
  ZipHandle archive(zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) {
    return archivePath.string() + ": " + zipErrorText(code);
  }
  // The source borrows the content, which outlives zip_close below.
  zip_source_t* source = zip_source_buffer(archive.get(), content.data(), content.size(), 0);
  if (source == nullptr) {
    return zip_strerror(archive.get());
  }
  const std::string name(entryName);
  // On success the archive takes over the source; on failure it stays with the caller and has to
  // be freed here.
  if (zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    return zip_strerror(archive.get());
  }
  if (zip_close(archive.get()) < 0) {
    return archivePath.string() + ": " + zip_strerror(archive.get());
  }
  // A successful zip_close has already freed the archive, so the handle must let go of it. After a
  // failed close the archive still exists and is discarded.
  archive.release();
  return {};
}

}  // namespace flk::protocol
