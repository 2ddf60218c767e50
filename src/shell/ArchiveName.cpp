/*
 * Tells by regular expressions whether an archive name is valid, which kind it carries and whether
 * it is an insurer's, and stores the bare name and the insurer mark in the run state for the later
 * steps of a check.
 */
#include "shell/ArchiveName.h"

#include <filesystem>

#include "platform/Regex.h"
#include "shell/CheckSession.h"

namespace flk::shell {
namespace {

// In HS123456T12_2401123 the group kind is H and S is the sender's letter.
const platform::Regex& archivePattern() {
  static const platform::Regex pattern(
      R"(^((?<kind>[HZQWCT]{1}W?|D[PVOSUFABDE]{1})[MST]{1}\d{6}[ST]{1}\d{1,5}_\d{2}\d{2}\d{2,4}(T\d{2})?)$)");
  return pattern;
}

const platform::Regex& insurerPattern() {
  static const platform::Regex pattern(
      R"(^([HZQW]{1}S\d{6}[ST]{1}\d{1,5}_\d{2}\d{2}\d{2,4}(T\d{2})?)$)");
  return pattern;
}

}  // namespace

bool isValidArchiveName(std::string_view archiveName) {
  return archivePattern().search(archiveName);
}

std::optional<std::string> archiveKind(std::string_view archiveName) {
  return archivePattern().group(archiveName, "kind");
}

bool isInsurerArchiveName(std::string_view archiveName) {
  return insurerPattern().search(archiveName);
}

bool CheckSession::checkArchiveName(const std::string& fileName) {
  const std::filesystem::path file(fileName);
  // Stored even when the name turns out invalid, since batch results are named by it.
  state_.archiveName =
      base::removeExtensionText(file.filename().string(), file.extension().string());
  state_.fromSmo = isInsurerArchiveName(state_.archiveName);
  return isValidArchiveName(state_.archiveName);
}

}  // namespace flk::shell
