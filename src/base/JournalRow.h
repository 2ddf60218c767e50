#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace flk::base {

// One finding of a check run, with its position in the registry.
struct JournalRow {
  std::string colN;         // 1-based row number
  std::string colFILENAME;  // base name of the XML file being read
  std::string colBLNAME;    // parent element of the current node
  std::string colELNAME;    // current node
  std::string colVALFIELD;  // text value of the current node
  std::string colVALUE;     // record number (N_ZAP)
  std::string colIDCASE;    // case number
  std::string colNUMUSL;    // service number
  std::string colOSHIB;     // error code
  std::string colCOMMENT;   // message
  int colLine = 0;          // estimated line in the XML file
};

struct JournalColumn {
  const char* name;
  const char* caption;
};

// Columns with captions, in grid order (the line column has no caption and is not shown).
inline constexpr std::array<JournalColumn, 10> kJournalColumns = {{
    {"colN", "Номер"},
    {"colFILENAME", "Имя файла"},
    {"colBLNAME", "Блок"},
    {"colELNAME", "Элемент"},
    {"colVALFIELD", "Значение элемента"},
    {"colVALUE", "Номер записи"},
    {"colIDCASE", "№ случая"},
    {"colNUMUSL", "№ услуги"},
    {"colOSHIB", "Код ошибки"},
    {"colCOMMENT", "Коментарий"},
}};

// Cell texts of the captioned columns, in the order of kJournalColumns.
std::array<std::string, 10> journalCells(const JournalRow& row);

// The description of the federal check a row's code names; empty when it names none.
using CheckDescriber = std::function<std::string(std::string_view code)>;

// The column a journal export adds after the captioned columns when it is given a describer.
inline constexpr const char* kCheckDescriptionCaption = "Описание проверки";

// Captions and cells of a journal export: the captioned columns, then the description of the
// row's check when a describer is given.
std::vector<std::string> exportCaptions(const CheckDescriber& describe);
std::vector<std::string> exportCells(const JournalRow& row, const CheckDescriber& describe);

// Most bytes of text a cell of a row holds: a finding on a huge value must not copy it, into the
// value column nor into any other.
inline constexpr std::size_t kMaxCellBytes = 1000;
// Of a message cut short, the bytes kept from its end: a message names the value in its middle
// and what is wrong with it after it.
inline constexpr std::size_t kKeptMessageEndBytes = 300;

// The value as a row repeats it: whole when short, else its first characters (never a part of one)
// followed by "…".
std::string echoedValue(const char* value);
// Any other cell but the message, the same way.
std::string cappedCell(std::string_view text);
// The message as a row holds it: whole when short, else its first and its last characters around
// "…", kMaxCellBytes of them together.
std::string cappedMessage(std::string_view text);

// A cell as a line of a tab-separated export holds it: tabs, carriage returns and line feeds
// become spaces, so every row stays one line with its columns in place.
std::string tabSeparatedCell(std::string text);

}  // namespace flk::base
