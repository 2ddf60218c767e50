/*
 * Turns the account element of a parsed registry, with the run's archive name, case count and a
 * given date, into the strings the printed protocol shows. The account node is looked up once and
 * the helpers read from it, so the registry document has to stay alive during the call. No state
 * is kept between calls.
 */
#include "protocol/ReportVariables.h"

#include "platform/TextEncoding.h"

namespace flk::protocol {
namespace {

constexpr std::string_view kPrimary = "Первичный";
constexpr std::string_view kCorrected = "Исправленный";
// A corrected registry admitted by the commission counts as primary.
constexpr std::string_view kAdmittedByCommission = "РАЗРЕШЕНО КОМИССИЕЙ";

bool isBlank(char c) {
  // Compared as unsigned: the bytes of Cyrillic letters in UTF-8 lie above 0x7F, would be negative
  // as a signed char and would be trimmed as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string monthAndYear(xml::Node account) {
  // Numbers outside 1 to 12, the fallback 0 among them, have no month name and show the element's
  // own text, so MONTH 13 with YEAR 2024 gives "13 2024".
  const long long month = xml::readInteger(account, "MONTH", 0);
  const std::string monthText = month >= 1 && month <= 12
                                    ? platform::monthName(static_cast<int>(month))
                                    : xml::readString(account, "MONTH");
  return monthText + " " + xml::readString(account, "YEAR");
}

// A date of the registry in words; a text that is not a date is shown as it stands.
std::string longDate(const std::string& text) {
  const auto date = platform::parseIsoDate(text);
  return date ? platform::longDateText(*date) : text;
}

std::string registryType(xml::Node account) {
  if (!xml::nodeByName(account, "OSN_NSCHET")) {
    return std::string(kPrimary);
  }
  const xml::Node comment = xml::nodeByName(account, "COMMENT");
  // The comment is upper-cased before the search, so kAdmittedByCommission must stay in capitals
  // to match.
  const bool admitted =
      comment &&
      platform::toUpperText(xml::text(comment)).find(kAdmittedByCommission) != std::string::npos;
  return std::string(admitted ? kPrimary : kCorrected);
}

}  // namespace

std::string trimText(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

ReportVariables reportVariables(const xml::Document& registry, const std::string& archiveName,
                                int numSluch, const PrintedProtocolSources& sources,
                                platform::DateTime today) {
  const xml::Node account = xml::nodeByName(xml::rootElement(registry), "SCHET");
  const auto field = [&account](std::string_view name) {
    return trimText(xml::readString(account, name));
  };
  ReportVariables values;
  values.CODE_MO = field("CODE_MO");
  // Calling an unset std::function throws, so LPUName is left empty then. CODE_MO has to be filled
  // before this, as it is the lookup key.
  if (sources.organisationName) {
    values.LPUName = trimText(sources.organisationName(values.CODE_MO));
  }
  values.MONTHYEAR = monthAndYear(account);
  values.SUMMAV = field("SUMMAV");
  values.ArchiveName = trimText(archiveName);
  values.NOW = platform::longDateText(today);
  values.NUMSLUCH = std::to_string(numSluch);
  values.PROGVER = trimText(sources.programVersion);
  values.DSCHET = longDate(field("DSCHET"));
  values.REETYPE = registryType(account);
  values.NSCHET = field("NSCHET");
  return values;
}

}  // namespace flk::protocol
