/*
 * Turns options into a registry archive on disk. writeSampleArchive checks the options, builds the
 * registry and applies the value faults before it renders the XML, so the files show the altered
 * data. Faults in the archive's name and contents come later. All files are rendered in memory
 * before the zip is opened.
 */
#include "gen/SampleArchive.h"

#include "gen/Faults.h"
#include "gen/Registry.h"
#include "gen/RegistryFiles.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

namespace flk::gen {

namespace {

// Discards the archive without writing it, as needed when an exception leaves before zip_close has
// succeeded.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// True for an empty string too, so callers also check the length.
bool digitsOnly(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Throws at the first bad option. It must run before buildRegistry, which cuts and joins these
// strings without such checks.
void validate(const RegistryOptions& o) {
  static constexpr std::array kKinds{"H", "T", "C", "DP", "DO", "DV"};
  bool known = false;
  for (const auto* kind : kKinds) {
    known = known || o.kind == kind;
  }
  if (!known) {
    throw std::invalid_argument("unknown registry kind " + o.kind);
  }
  if (o.sender.size() != 6 || !digitsOnly(o.sender) ||
      (o.senderType != 'M' && o.senderType != 'S')) {
    throw std::invalid_argument("the sender is M or S with six digits");
  }
  if (!digitsOnly(o.receiver) || !((o.receiverType == 'T' && o.receiver.size() == 2) ||
                                   (o.receiverType == 'S' && o.receiver.size() == 5))) {
    throw std::invalid_argument("the receiver is T with two digits or S with five");
  }
  if (!o.medicalOrganisation.empty() &&
      (o.medicalOrganisation.size() != 6 || !digitsOnly(o.medicalOrganisation))) {
    throw std::invalid_argument("the organisation code has six digits");
  }
  // The window's format reading takes the account and the patients only from files whose name
  // begins with H (of the kinds generated here), so other kinds come in the formats the logical
  // control walks: high-tech and dispensary registries from 2017 (version 1.0 before May 2018),
  // oncology registries from 2019.
  if (o.kind == "C" && o.year < 2019) {
    throw std::invalid_argument("registries of kind C are generated from 2019 on");
  }
  if (o.kind != "H" && o.year < 2017) {
    throw std::invalid_argument("registries of kind " + o.kind + " are generated from 2017 on");
  }
  if (o.kind != "H" && (o.version == "2.1" || o.version == "3.0")) {
    throw std::invalid_argument("versions 2.1 and 3.0 are generated for kind H only");
  }
  // A packet up to 99 keeps to its two digits in the file name, where padded would not cut a
  // longer number.
  if (o.month < 1 || o.month > 12 || o.year < 2015 || o.year > 2099 || o.records < 1 ||
      o.packet < 1 || o.packet > 99) {
    throw std::invalid_argument("period, packet or record count out of range");
  }
  for (const auto& fault : o.faults) {
    if (!isKnownFault(fault)) {
      throw std::invalid_argument("unknown fault " + fault);
    }
  }
}

}  // namespace

// Builds a one-record registry just for its name, since the number of records has no part in it.
std::string archiveBaseName(const RegistryOptions& options) {
  return buildRegistry([&] {
           RegistryOptions small = options;
           small.records = 1;
           return small;
         }())
      .baseName;
}

WrittenArchive writeSampleArchive(const std::filesystem::path& folder,
                                  const RegistryOptions& options) {
  validate(options);
  Registry registry = buildRegistry(options);
  applyValueFaults(registry);

  std::vector<std::pair<std::string, std::string>> files;
  if (options.staffFile) {
    files.emplace_back(registry.staffName + ".xml", staffFileBytes(registry));
  }
  files.emplace_back(registry.personalName + ".xml", personalFileBytes(registry));
  files.emplace_back(registry.baseName + ".xml",
                     isLegacyFormat(registry)  ? legacyMainFileBytes(registry)
                     : isSluchFormat(registry) ? sluchMainFileBytes(registry)
                                               : mainFileBytes(registry));
  // The extra files are listed in entries, but not in the result's named fields.
  if (hasFault(registry, "extra-file")) {
    files.emplace_back("R" + registry.baseName.substr(1) + ".xml", personalFileBytes(registry));
    if (!options.staffFile) {
      files.emplace_back("V" + registry.baseName.substr(1) + ".xml", staffFileBytes(registry));
    }
  }

  std::string archiveName = registry.baseName;
  if (hasFault(registry, "bad-archive-name")) {
    // Lowers the first letter of the archive's name only, "H" to "h"; the files inside keep
    // theirs.
    archiveName[0] = static_cast<char>(archiveName[0] - 'A' + 'a');
  }
  std::filesystem::create_directories(folder);
  WrittenArchive written;
  written.archive = folder / (archiveName + ".OMS");
  written.mainFile = registry.baseName + ".xml";
  written.personalFile = registry.personalName + ".xml";
  written.staffFile = options.staffFile ? registry.staffName + ".xml" : std::string();

  // A missing file is no error. Removing an old archive first means a later failure leaves none
  // instead of a stale one.
  std::filesystem::remove(written.archive);
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_open(written.archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!archive) {
    throw std::runtime_error("cannot create " + written.archive.string());
  }
  // zip_source_buffer does not copy, and the bytes are read in zip_close, so they must live until
  // then. The unique_ptr keeps each string at a fixed address while the vector grows.
  std::vector<std::unique_ptr<std::string>> buffers;
  for (auto& [name, bytes] : files) {
    buffers.push_back(std::make_unique<std::string>(std::move(bytes)));
    zip_source_t* source =
        zip_source_buffer(archive.get(), buffers.back()->data(), buffers.back()->size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive.get(), name.c_str(), source, 0);
    if (index < 0) {
      // zip_file_add takes over the source only on success, so after a failure it is freed here.
      if (source != nullptr) {
        zip_source_free(source);
      }
      throw std::runtime_error("cannot add " + name + " to the archive");
    }
    // Fast deflate: registries of a hundred thousand records must be written in seconds.
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    written.entries.push_back(name);
  }
  // Compression and writing happen here. After a failure the archive is still open, and ZipCloser
  // discards it.
  if (zip_close(archive.get()) != 0) {
    throw std::runtime_error("cannot write " + written.archive.string());
  }
  // zip_close has freed the archive.
  static_cast<void>(archive.release());
  return written;
}

}  // namespace flk::gen
