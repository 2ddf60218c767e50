#include "protocol/xls/BiffWorkbook.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "protocol/xls/BiffStream.h"
#include "protocol/xls/CompoundFile.h"
#include "protocol/xls/SharedStrings.h"
#include "protocol/xls/Utf16.h"

namespace flk::protocol::xls {
namespace {

namespace record {
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodepage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kWindow2 = 0x023E;
}  // namespace record

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint16_t kUtf16Codepage = 1200;
constexpr std::uint8_t kRussianCharset = 204;
constexpr std::uint16_t kNormalWeight = 400;
constexpr std::uint16_t kBoldWeight = 700;
constexpr std::uint16_t kFontHeight = 200;  // 10 pt in twentieths of a point

// Font records are numbered 0, 1, 2, 3, 5, ...: index 4 does not exist, so the fifth font is 5.
constexpr std::size_t kFontCount = 5;
constexpr std::uint16_t kBoldFont = 5;
// The first 15 XF records are the style formats every workbook carries, then the cell formats.
constexpr std::size_t kStyleXfCount = 15;
constexpr std::uint16_t kNormalCellXf = 15;
constexpr std::uint16_t kBoldCellXf = 16;

constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMinColumnChars = 6;
constexpr std::size_t kMaxColumnChars = 80;

// One sheet with its cells turned into shared-string indexes.
struct IndexedSheet {
  std::u16string name;
  std::vector<std::vector<std::uint32_t>> cells;  // kBlank where the text is empty
  std::vector<std::uint16_t> columnWidths;        // in 1/256 of a character
  bool boldFirstRow = true;
};
constexpr std::uint32_t kBlank = 0xFFFFFFFF;

void writeBof(BiffStream& stream, std::uint16_t substream) {
  ByteWriter bof;
  bof.put16(kBiff8);
  bof.put16(substream);
  bof.put16(0x0DBB);  // build
  bof.put16(0x07CC);  // year
  bof.put32(0);       // file history
  bof.put32(kBiff8);  // lowest version that can read the file
  stream.record(record::kBof, bof);
}

void writeWindow1(BiffStream& stream) {
  ByteWriter window;
  window.put16(0);       // left
  window.put16(0);       // top
  window.put16(0x3A98);  // width
  window.put16(0x2328);  // height
  window.put16(0x0038);  // scroll bars and sheet tabs shown
  window.put16(0);       // active sheet
  window.put16(0);       // first visible tab
  window.put16(1);       // selected tabs
  window.put16(0x0258);  // tab bar width ratio
  stream.record(record::kWindow1, window);
}

void writeFont(BiffStream& stream, std::uint16_t weight) {
  static constexpr std::string_view kFontName = "Arial";
  ByteWriter font;
  font.put16(kFontHeight);
  font.put16(0);       // no italic, strike-out, outline
  font.put16(0x7FFF);  // automatic colour
  font.put16(weight);
  font.put16(0);  // no super- or subscript
  font.put8(0);   // no underline
  font.put8(0);   // font family
  font.put8(kRussianCharset);
  font.put8(0);
  font.put8(static_cast<std::uint8_t>(kFontName.size()));
  font.put8(0);  // single-byte characters
  font.putBytes(kFontName);
  stream.record(record::kFont, font);
}

void writeXf(BiffStream& stream, std::uint16_t font, bool styleXf) {
  ByteWriter xf;
  xf.put16(font);
  xf.put16(0);                          // General number format
  xf.put16(styleXf ? 0xFFF5 : 0x0001);  // locked; a style or a cell format of style 0
  xf.put8(0x20);                        // bottom aligned
  xf.put8(0);                           // no rotation
  xf.put8(0);                           // no indent
  // Style formats mark their attributes as not set; a cell format with its own font says so.
  xf.put8(styleXf ? 0xF4 : (font == 0 ? 0x00 : 0x08));
  xf.put32(0);       // no borders
  xf.put32(0);       // no border colours, no fill
  xf.put16(0x20C0);  // default pattern colours
  stream.record(record::kXf, xf);
}

void writeStyle(BiffStream& stream) {
  ByteWriter style;
  style.put16(0x8000);  // built-in style of XF 0
  style.put8(0);        // "Normal"
  style.put8(0xFF);
  stream.record(record::kStyle, style);
}

// Returns the stream position of the sheet offset, filled in once the sheet's place is known.
std::size_t writeBoundSheet(BiffStream& stream, const std::u16string& name) {
  const std::size_t offsetPosition = stream.position() + 4;
  ByteWriter sheet;
  sheet.put32(0);  // stream position of the sheet's BOF
  sheet.put8(0);   // visible
  sheet.put8(0);   // worksheet
  sheet.put8(static_cast<std::uint8_t>(name.size()));
  sheet.put8(0x01);  // UTF-16 characters
  sheet.putUtf16(name);
  stream.record(record::kBoundSheet, sheet);
  return offsetPosition;
}

void writeColumnWidths(BiffStream& stream, const IndexedSheet& sheet) {
  for (std::size_t column = 0; column < sheet.columnWidths.size(); ++column) {
    ByteWriter info;
    info.put16(static_cast<std::uint16_t>(column));
    info.put16(static_cast<std::uint16_t>(column));
    info.put16(sheet.columnWidths[column]);
    info.put16(kNormalCellXf);
    info.put16(0);  // visible
    info.put16(0);
    stream.record(record::kColInfo, info);
  }
}

void writeDimensions(BiffStream& stream, const IndexedSheet& sheet) {
  ByteWriter dimensions;
  dimensions.put32(0);
  dimensions.put32(static_cast<std::uint32_t>(sheet.cells.size()));
  dimensions.put16(0);
  dimensions.put16(static_cast<std::uint16_t>(sheet.columnWidths.size()));
  dimensions.put16(0);
  stream.record(record::kDimensions, dimensions);
}

void writeCells(BiffStream& stream, const IndexedSheet& sheet) {
  for (std::size_t row = 0; row < sheet.cells.size(); ++row) {
    const std::uint16_t xf = (row == 0 && sheet.boldFirstRow) ? kBoldCellXf : kNormalCellXf;
    for (std::size_t column = 0; column < sheet.cells[row].size(); ++column) {
      const std::uint32_t text = sheet.cells[row][column];
      if (text == kBlank) {
        continue;
      }
      ByteWriter cell;
      cell.put16(static_cast<std::uint16_t>(row));
      cell.put16(static_cast<std::uint16_t>(column));
      cell.put16(xf);
      cell.put32(text);
      stream.record(record::kLabelSst, cell);
    }
  }
}

void writeWindow2(BiffStream& stream, bool selected) {
  ByteWriter window;
  // Grid lines, headers, zeros, outline symbols, default grid colour; the first sheet is active.
  window.put16(selected ? 0x06B6 : 0x00B6);
  window.put16(0);     // top row
  window.put16(0);     // left column
  window.put16(0x40);  // grid colour
  window.put16(0);
  window.put16(0);  // page break preview zoom
  window.put16(0);  // normal zoom
  window.put32(0);
  stream.record(record::kWindow2, window);
}

std::string sheetSubstream(const IndexedSheet& sheet, bool selected) {
  BiffStream stream;
  writeBof(stream, kWorksheetSubstream);
  writeColumnWidths(stream, sheet);
  writeDimensions(stream, sheet);
  writeCells(stream, sheet);
  writeWindow2(stream, selected);
  stream.record(record::kEof, std::string_view{});
  return stream.take();
}

std::u16string sheetName(const std::string& name) {
  std::u16string text = utf8ToUtf16(name);
  text.resize(std::min(text.size(), kMaxSheetName));
  return text;
}

IndexedSheet indexSheet(const Worksheet& sheet, SharedStrings& strings) {
  if (sheet.rows.size() > kMaxSheetRows) {
    throw std::length_error("too many rows for one worksheet");
  }
  IndexedSheet indexed{sheetName(sheet.name), {}, {}, sheet.boldFirstRow};
  std::vector<std::size_t> widths;
  for (const auto& row : sheet.rows) {
    if (row.size() > kMaxSheetColumns) {
      throw std::length_error("too many columns for one worksheet");
    }
    widths.resize(std::max(widths.size(), row.size()), kMinColumnChars);
    auto& cells = indexed.cells.emplace_back();
    for (std::size_t column = 0; column < row.size(); ++column) {
      const std::u16string text = utf8ToUtf16(row[column]);
      widths[column] = std::clamp(text.size(), widths[column], kMaxColumnChars);
      cells.push_back(text.empty() ? kBlank : strings.add(text));
    }
  }
  for (const std::size_t chars : widths) {
    indexed.columnWidths.push_back(static_cast<std::uint16_t>((chars + 2) * 256));
  }
  return indexed;
}

}  // namespace

std::string workbookStream(const std::vector<Worksheet>& sheets) {
  SharedStrings strings;
  std::vector<IndexedSheet> indexed;
  for (const Worksheet& sheet : sheets) {
    indexed.push_back(indexSheet(sheet, strings));
  }

  BiffStream globals;
  writeBof(globals, kGlobalsSubstream);
  ByteWriter codepage;
  codepage.put16(kUtf16Codepage);
  globals.record(record::kCodepage, codepage);
  writeWindow1(globals);
  for (std::size_t i = 0; i < kFontCount; ++i) {
    writeFont(globals, i + 1 == kFontCount ? kBoldWeight : kNormalWeight);
  }
  for (std::size_t i = 0; i < kStyleXfCount; ++i) {
    writeXf(globals, 0, true);
  }
  writeXf(globals, 0, false);
  writeXf(globals, kBoldFont, false);
  writeStyle(globals);
  std::vector<std::size_t> sheetOffsets;
  for (const IndexedSheet& sheet : indexed) {
    sheetOffsets.push_back(writeBoundSheet(globals, sheet.name));
  }
  strings.write(globals);
  globals.record(record::kEof, std::string_view{});

  std::vector<std::string> substreams;
  for (std::size_t i = 0; i < indexed.size(); ++i) {
    substreams.push_back(sheetSubstream(indexed[i], i == 0));
  }
  std::size_t position = globals.position();
  for (std::size_t i = 0; i < substreams.size(); ++i) {
    globals.patch32(sheetOffsets[i], static_cast<std::uint32_t>(position));
    position += substreams[i].size();
  }
  std::string stream = globals.take();
  for (const std::string& substream : substreams) {
    stream += substream;
  }
  return stream;
}

bool writeWorkbook(const std::vector<Worksheet>& sheets, const std::filesystem::path& path) {
  const std::string file = compoundFile(workbookStream(sheets));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace flk::protocol::xls
