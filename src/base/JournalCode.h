#pragma once

#include <string>

namespace flk::base {

// The error code of a journal row. A rule may name itself by its own identifier instead
// ("003K.00.0330"); that text then takes the code's place in the row.
enum class JournalCode : int {
  None = 0,                  // the run itself: not updated, cancelled, failed
  CheckImpossible = 900,     // the file cannot be checked further
  Structure = 901,           // unreadable file, unknown or empty block of the format reading
  MissingElement = 902,      // a required element is missing
  Format = 903,              // a value breaks its format
  Logic = 904,               // a value breaks a rule
  RepeatedElement = 905,     // a single element is repeated
  UnexpectedElement = 9001,  // an element the format does not know
  UnpackFailed = 9006,       // the archive could not be unpacked
  BadFileName = 9008,        // the archive's or a file's name
  ForeignFile = 9007,        // a file of the archive named after another archive
  FileCount = 9009,          // the number of files in the archive
  ElementCount = 9010,       // the format reading: a required element missing or one repeated
};

// The number written in the journal's code column.
int journalCodeNumber(JournalCode code);
// The code as the journal shows it ("904").
std::string journalCodeText(JournalCode code);

}  // namespace flk::base
