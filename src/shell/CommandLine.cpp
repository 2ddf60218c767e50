/*
 * Turns the raw argument vector into one of two parsed structs, one for the archive check and one
 * for the "--checks" report. Wrong input is not shown to the user here: the parser puts a Russian
 * message into refusal, and the caller must test that field before it uses the others.
 * parseChecksArguments skips the first argument unread, so isChecksCommand has to hold before it
 * is called.
 */
#include "shell/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/TextEncoding.h"

namespace flk::shell {
namespace {

bool isConsoleSwitch(const std::string& argument) {
  const std::string upper = platform::toUpperText(argument);
  return upper == "-CONS" || upper == "/CONS";
}

constexpr const char* kChecksSwitch = "--checks";
constexpr std::string_view kProtocolSwitch = "--protocol";

// The whole text must be a number: "03" gives 3, while "3x" and an empty text give none. A leading
// minus is accepted, so the caller has to check the range.
std::optional<int> numberOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "2025-03" into the year and the month.
bool readPeriod(std::string_view text, ChecksArguments& parsed) {
  if (text.size() != 7 || text[4] != '-') {
    return false;
  }
  const auto year = numberOf(text.substr(0, 4));
  const auto month = numberOf(text.substr(5, 2));
  // The values are read only once both are present. "2025--3" gets this far with month -3 and is
  // refused by the range.
  if (!year || !month || *year < 1900 || *month < 1 || *month > 12) {
    return false;
  }
  parsed.year = *year;
  parsed.month = *month;
  return true;
}

std::string withoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

}  // namespace

bool hasConsoleSwitch(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), isConsoleSwitch);
}

ConsoleArguments parseConsoleArguments(std::vector<std::string> arguments) {
  ConsoleArguments parsed;
  // Taken out first, so that it counts neither as a positional argument nor as a console switch
  // below. Unlike "cons", it is matched in this letter case only.
  const auto protocolSwitches = std::erase(arguments, kProtocolSwitch);
  parsed.protocol = protocolSwitches != 0;
  std::vector<std::string> positional;
  for (const auto& argument : arguments) {
    if (!isConsoleSwitch(argument)) {
      positional.push_back(withoutQuotes(argument));
    }
  }
  // The loop leaves out nothing but console switches, so the difference counts them: "a.zip -cons
  // /CONS" gives 3 - 1 = 2 and is refused.
  if (arguments.size() - positional.size() > 1) {
    parsed.refusal = "Ключ cons указан более одного раза";
  } else if (protocolSwitches > 1) {
    parsed.refusal = "Ключ --protocol указан более одного раза";
  } else if (positional.empty() || positional[0].empty()) {
    parsed.refusal = "Не указан архив для проверки";
  } else if (positional.size() > 2) {
    parsed.refusal = "Лишний аргумент: " + positional[2];
  }
  if (!parsed.refusal.empty()) {
    return parsed;
  }
  parsed.archivePath = positional[0];
  if (positional.size() == 2) {
    parsed.resultFolder = positional[1];
  } else if (arguments.size() > 1 && platform::toUpperText(arguments[1]) == "/CONS") {
    // "a.zip /CONS" comes here; "/CONS a.zip" has the archive in second place and leaves the
    // folder empty.
    parsed.resultFolder = std::filesystem::path(parsed.archivePath).parent_path();
  }
  return parsed;
}

bool isChecksCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments[0] == kChecksSwitch;
}

ChecksArguments parseChecksArguments(const std::vector<std::string>& arguments, int currentYear,
                                     int currentMonth) {
  ChecksArguments parsed{false, currentYear, currentMonth, {}};
  // Options come as name and value, hence the step of two. The first refusal ends the loop, and a
  // repeated option overrides the earlier one.
  for (std::size_t i = 1; i < arguments.size() && parsed.refusal.empty(); i += 2) {
    const std::string& option = arguments[i];
    if (option != "--format" && option != "--period") {
      parsed.refusal = "Неизвестный параметр: " + option;
    } else if (i + 1 >= arguments.size()) {
      parsed.refusal = "Не указано значение параметра " + option;
    } else if (option == "--format") {
      const std::string& format = arguments[i + 1];
      parsed.tsv = format == "tsv";
      if (format != "tsv" && format != "text") {
        parsed.refusal = "Формат отчета должен быть text или tsv: " + format;
      }
    } else if (!readPeriod(arguments[i + 1], parsed)) {
      parsed.refusal = "Период должен быть указан как ГГГГ-ММ: " + arguments[i + 1];
    }
  }
  return parsed;
}

}  // namespace flk::shell
