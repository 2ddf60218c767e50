#include "shell/CommandLine.h"

#include <algorithm>

#include "platform/TextEncoding.h"

namespace flk::shell {
namespace {

bool isConsoleSwitch(const std::string& argument) {
  const std::string upper = platform::toUpperText(argument);
  return upper == "-CONS" || upper == "/CONS";
}

std::string withoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

}  // namespace

bool hasConsoleSwitch(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), isConsoleSwitch);
}

ConsoleArguments parseConsoleArguments(const std::vector<std::string>& arguments) {
  ConsoleArguments parsed;
  std::vector<std::string> positional;
  for (const auto& argument : arguments) {
    if (!isConsoleSwitch(argument)) {
      positional.push_back(withoutQuotes(argument));
    }
  }
  if (arguments.size() - positional.size() > 1) {
    parsed.refusal = "Ключ cons указан более одного раза";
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
    parsed.resultFolder = std::filesystem::path(parsed.archivePath).parent_path();
  }
  return parsed;
}

}  // namespace flk::shell
