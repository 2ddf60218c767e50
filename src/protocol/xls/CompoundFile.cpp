/*
 * Wraps a workbook stream in a compound file built in memory. planLayout first fixes where each
 * group of sectors lies; compoundFile then writes the header, the padded stream, the directory,
 * the FAT and the DIFAT in that order. The header, directory and FAT store sector numbers taken
 * from the plan, so the order of writing must match Layout. Sector 0 begins right after the
 * 512-byte header, and each part must fill whole sectors, or later numbers would point to the
 * wrong place.
 */
#include "protocol/xls/CompoundFile.h"

#include <cstdint>
#include <vector>

#include "protocol/xls/BiffStream.h"

namespace flk::protocol::xls {
namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kEntriesPerFatSector = kSectorSize / 4;
constexpr std::size_t kHeaderFatSectors = 109;
constexpr std::size_t kFatSectorsPerDifatSector = kEntriesPerFatSector - 1;
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::size_t kDirectoryEntrySize = 128;

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::uint8_t kStorageRoot = 5;
constexpr std::uint8_t kStreamObject = 2;
constexpr std::uint8_t kBlack = 1;

std::size_t sectorsFor(std::size_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize;
}

// Sectors in file order: the stream, one directory sector, the FAT sectors, the DIFAT sectors.
struct Layout {
  std::size_t streamSectors = 0;
  std::size_t directorySector = 0;
  std::size_t fatStart = 0;
  std::size_t fatSectors = 0;
  std::size_t difatStart = 0;
  std::size_t difatSectors = 0;
  std::size_t total() const { return difatStart + difatSectors; }
};

Layout planLayout(std::size_t streamSize) {
  Layout layout;
  layout.streamSectors = sectorsFor(streamSize);
  layout.directorySector = layout.streamSectors;
  layout.fatStart = layout.directorySector + 1;
  // The FAT must also map its own sectors and the DIFAT sectors: grow until it covers them all.
  for (;;) {
    // The header lists 109 FAT sectors itself: 110 of them need (110 - 109 + 126) / 127 = 1 DIFAT
    // sector, 237 need 2.
    const std::size_t difat =
        layout.fatSectors > kHeaderFatSectors
            ? (layout.fatSectors - kHeaderFatSectors + kFatSectorsPerDifatSector - 1) /
                  kFatSectorsPerDifatSector
            : 0;
    const std::size_t total = layout.fatStart + layout.fatSectors + difat;
    const std::size_t needed = (total + kEntriesPerFatSector - 1) / kEntriesPerFatSector;
    layout.difatSectors = difat;
    layout.difatStart = layout.fatStart + layout.fatSectors;
    // A 4096-byte stream gives fatStart 9: the first pass asks for 1 FAT sector, the second counts
    // 10 sectors with it and stops. The DIFAT fields were set in this same pass, so they agree
    // with fatSectors.
    if (needed <= layout.fatSectors) {
      return layout;
    }
    layout.fatSectors = needed;
  }
}

void writeHeader(ByteWriter& out, const Layout& layout) {
  out.putBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  out.putZeros(16);  // class id
  out.put16(0x003E);
  out.put16(0x0003);  // version 3
  out.put16(0xFFFE);  // little-endian
  out.put16(9);       // 512-byte sectors
  out.put16(6);       // 64-byte mini sectors
  out.putZeros(6);
  out.put32(0);  // directory sectors (not counted in version 3)
  out.put32(static_cast<std::uint32_t>(layout.fatSectors));
  out.put32(static_cast<std::uint32_t>(layout.directorySector));
  out.put32(0);  // transactions
  out.put32(kMiniStreamCutoff);
  out.put32(kEndOfChain);  // no mini FAT
  out.put32(0);
  out.put32(layout.difatSectors > 0 ? static_cast<std::uint32_t>(layout.difatStart) : kEndOfChain);
  out.put32(static_cast<std::uint32_t>(layout.difatSectors));
  // 76 bytes come before these 109 entries, which bring the header to exactly 512.
  for (std::size_t i = 0; i < kHeaderFatSectors; ++i) {
    out.put32(i < layout.fatSectors ? static_cast<std::uint32_t>(layout.fatStart + i)
                                    : kFreeSector);
  }
}

void writeDirectoryEntry(ByteWriter& out, std::u16string_view name, std::uint8_t type,
                         std::uint32_t child, std::uint32_t start, std::size_t size) {
  const std::size_t begin = out.size();
  out.putUtf16(name);
  // The name field takes 64 bytes and must end in a zero character, so a name may have at most 31;
  // beyond 32 this unsigned count would wrap around.
  out.putZeros(64 - name.size() * 2);
  // Length in bytes with the terminator: 18 for "Workbook".
  out.put16(name.empty() ? 0 : static_cast<std::uint16_t>((name.size() + 1) * 2));
  out.put8(type);
  out.put8(type == 0 ? 0 : kBlack);
  out.put32(kNoStream);  // left sibling
  out.put32(kNoStream);  // right sibling
  out.put32(child);
  out.putZeros(16 + 4 + 8 + 8);  // class id, state bits, creation and modification times
  out.put32(start);
  out.put64(size);
  out.putZeros(kDirectoryEntrySize - (out.size() - begin));
}

void writeDirectory(ByteWriter& out, std::size_t streamSize) {
  // Four 128-byte entries fill the single directory sector. Child 1 is the index of the Workbook
  // entry below, whose stream starts at sector 0.
  writeDirectoryEntry(out, u"Root Entry", kStorageRoot, 1, kEndOfChain, 0);
  writeDirectoryEntry(out, u"Workbook", kStreamObject, kNoStream, 0, streamSize);
  writeDirectoryEntry(out, u"", 0, kNoStream, 0, 0);
  writeDirectoryEntry(out, u"", 0, kNoStream, 0, 0);
}

std::vector<std::uint32_t> fatEntries(const Layout& layout) {
  // Each entry holds the number of the sector that follows in its chain: with 8 stream sectors,
  // entries 0 to 6 hold 1 to 7 and entry 7 ends the chain. Entries past the file's last sector
  // stay free.
  std::vector<std::uint32_t> fat(layout.fatSectors * kEntriesPerFatSector, kFreeSector);
  for (std::size_t i = 0; i < layout.streamSectors; ++i) {
    fat[i] = i + 1 < layout.streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain;
  }
  fat[layout.directorySector] = kEndOfChain;
  for (std::size_t i = 0; i < layout.fatSectors; ++i) {
    fat[layout.fatStart + i] = kFatSector;
  }
  for (std::size_t i = 0; i < layout.difatSectors; ++i) {
    fat[layout.difatStart + i] = kDifatSector;
  }
  return fat;
}

// FAT sectors beyond the header's 109, 127 to a DIFAT sector, each pointing to the next.
void writeDifat(ByteWriter& out, const Layout& layout) {
  std::size_t fatIndex = kHeaderFatSectors;
  for (std::size_t sector = 0; sector < layout.difatSectors; ++sector) {
    for (std::size_t slot = 0; slot < kFatSectorsPerDifatSector; ++slot, ++fatIndex) {
      out.put32(fatIndex < layout.fatSectors
                    ? static_cast<std::uint32_t>(layout.fatStart + fatIndex)
                    : kFreeSector);
    }
    out.put32(sector + 1 < layout.difatSectors
                  ? static_cast<std::uint32_t>(layout.difatStart + sector + 1)
                  : kEndOfChain);
  }
}

}  // namespace

std::string compoundFile(std::string_view workbookStream) {
  std::string stream(workbookStream);
  if (stream.size() < kMiniStreamCutoff) {
    stream.resize(kMiniStreamCutoff, '\0');
  }
  const Layout layout = planLayout(stream.size());

  ByteWriter out;
  writeHeader(out, layout);
  out.putBytes(stream);
  // 5000 bytes take 10 sectors, so 120 zeros follow; the directory still records 5000.
  out.putZeros(layout.streamSectors * kSectorSize - stream.size());
  writeDirectory(out, stream.size());
  for (const std::uint32_t entry : fatEntries(layout)) {
    out.put32(entry);
  }
  writeDifat(out, layout);
  return out.take();
}

}  // namespace flk::protocol::xls
