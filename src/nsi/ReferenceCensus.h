#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace flk::nsi {

class ReferenceFolder;

// The tally of the required reference files during one loading: which the folder lacks and which
// it holds without a single entry. Either would let a check certify a faulty registry or flag a
// sound one, so start-up refuses and names them all at once.
class ReferenceCensus {
 public:
  explicit ReferenceCensus(const ReferenceFolder& folder) : folder_(folder) {}

  // A required file (a mask or an exact name) that its reader took that many entries from.
  void count(std::string_view mask, std::size_t entries);
  // A required file that was not read, since a file read together with it is missing.
  void require(std::string_view mask);

  bool complete() const { return missing_.empty() && entryless_.empty(); }
  // The files missing and the files without entries, one line each kind.
  std::string gapsText() const;

 private:
  const ReferenceFolder& folder_;
  std::vector<std::string> missing_;    // masks and names the folder has no file for
  std::vector<std::string> entryless_;  // names of files read without entries
};

}  // namespace flk::nsi
