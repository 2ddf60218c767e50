// Writes the journal file of every kept archive into a folder: used when a change of the rules
// changes rows on purpose.
#include <exception>
#include <fstream>
#include <iostream>

#include "ArchiveChecker.h"
#include "TestFolders.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: record_journals PROGRAM_FOLDER JOURNAL_FOLDER\n";
    return 2;
  }
  try {
    const std::filesystem::path journals = argv[2];
    std::filesystem::create_directories(journals);
    flk::golden::ArchiveChecker checker(argv[1]);
    const flk::test::TempFolder inbox;
    for (const flk::golden::JournalCase& journalCase : flk::golden::journalCases()) {
      std::ofstream(journals / (journalCase.name + ".txt"), std::ios::binary)
          << checker.journalOf(journalCase, inbox.path() / journalCase.name);
    }
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
  return 0;
}
