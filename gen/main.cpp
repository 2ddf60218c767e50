// flkgen: writes sample reference books and registry archives (options in the README).
#include "gen/Faults.h"
#include "gen/ReferenceSet.h"
#include "gen/SampleArchive.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed after every usage error, so an option added to registryOptions belongs here too.
constexpr std::string_view kUsage = R"(Usage:
  flkgen nsi FOLDER [--full]
  flkgen registry FOLDER [options]
  flkgen faults

Registry options:
  --kind H|T|C|DP|DO|DV   file kind prefix (default H)
  --sender M090001        sender type M or S and six digits (default M090001)
  --mo 090001             organisation of the cases (default: the sender)
  --receiver T09          receiver: T and two digits, or S and five (default T09)
  --period 2025-03        account year and month (default 2025-03)
  --packet N              packet number within the period, 1..99 (default 1)
  --version X.Y           header version (default: the one the period requires)
  --records N             number of records (default 100)
  --seed N                seed of the generator (default 1)
  --no-staff              leave out the medical-staff file
  --fault NAME            plant a named fault (repeatable; see "flkgen faults")
)";

// Exits with code 2, while failures during the work return 1, so a calling script can tell them
// apart. Callers rely on it not returning and have no code for going on.
[[noreturn]] void usage(const std::string& problem) {
  std::cerr << "flkgen: " << problem << "\n" << kUsage;
  std::exit(2);
}

// Starts from the defaults of RegistryOptions, so only the options given change anything. A
// repeated option overrides the earlier one, except --fault, whose names accumulate.
flk::gen::RegistryOptions registryOptions(const std::vector<std::string>& args) {
  flk::gen::RegistryOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and advances i, so the loop does not read the value as an option. It
    // must be called once per option: in "--kind T --seed 5" the first call returns "T" and the
    // loop goes on at "--seed".
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        usage(arg + " needs a value");
      }
      return args[++i];
    };
    if (arg == "--kind") {
      o.kind = value();
    } else if (arg == "--sender" || arg == "--receiver") {
      const std::string& v = value();
      // Two characters guarantee a type letter and a non-empty rest: "M090001" splits into 'M' and
      // "090001".
      if (v.size() < 2) {
        usage(arg + " needs a type letter and digits");
      }
      (arg == "--sender" ? o.senderType : o.receiverType) = v[0];
      (arg == "--sender" ? o.sender : o.receiver) = v.substr(1);
    } else if (arg == "--mo") {
      o.medicalOrganisation = value();
    } else if (arg == "--period") {
      const std::string& v = value();
      // The fixed length and dash make both substr calls valid: "2025-03" gives year 2025 and
      // month 3.
      if (v.size() != 7 || v[4] != '-') {
        usage("--period takes YYYY-MM");
      }
      o.year = std::stoi(v.substr(0, 4));
      o.month = std::stoi(v.substr(5, 2));
    } else if (arg == "--packet") {
      // Text without a leading number makes std::stoi throw std::invalid_argument, which main
      // reports as a usage error.
      o.packet = std::stoi(value());
    } else if (arg == "--version") {
      o.version = value();
    } else if (arg == "--records") {
      o.records = std::stoi(value());
    } else if (arg == "--seed") {
      o.seed = std::stoull(value());
    } else if (arg == "--no-staff") {
      o.staffFile = false;
    } else if (arg == "--fault") {
      // Names are not checked here; writeSampleArchive throws std::invalid_argument for an unknown
      // one.
      o.faults.insert(value());
    } else {
      usage("unknown option " + arg);
    }
  }
  return o;
}

int run(const std::vector<std::string>& args) {
  if (args.empty()) {
    usage("no command");
  }
  // Handled before the folder check because this command takes no folder.
  if (args[0] == "faults") {
    for (const auto& f : flk::gen::faultCatalogue()) {
      std::cout << f.name << "\n  plants: " << f.plants << "\n  expect: " << f.expect << "\n";
    }
    return 0;
  }
  if (args.size() < 2) {
    usage("no folder");
  }
  // The size check above keeps begin() + 2 within range; with exactly two arguments the rest is
  // empty.
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  if (args[0] == "nsi") {
    flk::gen::ReferenceSetOptions options;
    for (const auto& arg : rest) {
      if (arg != "--full") {
        usage("unknown option " + arg);
      }
      options.fullSize = true;
    }
    const auto files = flk::gen::writeReferenceSet(args[1], options);
    std::cout << "Written " << files.size() << " reference files to " << args[1] << "\n";
    return 0;
  }
  if (args[0] == "registry") {
    // The options are parsed before the call starts, so a wrong one ends the program with nothing
    // written.
    const auto written = flk::gen::writeSampleArchive(args[1], registryOptions(rest));
    std::cout << written.archive.string() << "\n";
    return 0;
  }
  // As usage does not return, this path needs no return value.
  usage("unknown command " + args[0]);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    // std::invalid_argument derives from std::exception, so its handler has to come first;
    // otherwise bad options would end with code 1 and no usage text.
    usage(e.what());
  } catch (const std::exception& e) {
    std::cerr << "flkgen: " << e.what() << "\n";
    return 1;
  }
}
