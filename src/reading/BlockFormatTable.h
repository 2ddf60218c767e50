#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reading/FormatRow.h"

namespace flk::reading {

// What decides which rows of a block apply and which of them are required.
struct FormatContext {
  int period = 0;         // registry period as yyyymmdd (0 before an account header was read)
  bool version3 = false;  // header version "3.0"
  bool zArchive = false;  // archive name begins with "Z" (any case)
  bool pdfFile = false;   // rfPDF
  bool dispFile = false;  // rfDisp
  bool fromSmo = false;   // F_From_SMO
  bool operator==(const FormatContext&) const = default;
};

// The format table of one block kind: the rows that apply in the current context, each with the
// count of its element in the block instance being read (inded_). Rows are chosen again only when
// the context changes; every block instance just resets the counts.
class BlockFormatTable {
 public:
  struct Row {
    const FormatRow* format = nullptr;
    bool ldrec_ = false;
    int inded_ = 0;
  };

  // Prepares the table for a new block instance.
  void begin(std::span<const FormatRow> rows, const FormatContext& context);
  // The row of the element (exact name), or null.
  Row* find(std::string_view name);
  const std::vector<Row>& rows() const { return rows_; }

 private:
  void rebuild(std::span<const FormatRow> rows, const FormatContext& context);

  std::optional<FormatContext> builtFor_;
  const FormatRow* builtFrom_ = nullptr;
  std::vector<Row> rows_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

// Whether the row belongs to the table in this context, and whether it is then required.
bool rowApplies(const FormatRow& row, const FormatContext& context);
bool rowRequired(const FormatRow& row, const FormatContext& context);

}  // namespace flk::reading
