#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace flk::gen {

struct ReferenceSetOptions {
  // Books of the real order of magnitude (ICD-10 about 17,000 codes, thousands of organisations,
  // tens of thousands of services) instead of the small set for tests and the demo.
  bool fullSize = false;
};

// Writes the reference folder: every book file under the name the program looks for, the files
// of the named memory tables and the two licence files. Returns the names of the files written.
std::vector<std::string> writeReferenceSet(const std::filesystem::path& folder,
                                           const ReferenceSetOptions& options = {});

// The file names the book set reads, one per book that has a file.
std::vector<std::string_view> bookFileNames();
// The files of the named memory tables, of the licence reference and of F010 and K006.
std::vector<std::string_view> tableFileNames();

}  // namespace flk::gen
