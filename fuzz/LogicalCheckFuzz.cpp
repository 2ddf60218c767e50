// XML reading with the logical check: the bytes are a main registry file. It is parsed with its
// declared encoding and walked by the regional check driver with a small book set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "nsi/NsiPak.h"
#include "xml/Xml.h"
#include "zorn200/FlkZorn200.h"

namespace {

// Keeps no messages: each write only adds the length of the text and the name length of the node
// set last, so a run that reports many errors does not use more memory.
class DiscardingJournal : public flk::zorn200::FlkJournal {
 public:
  void SetCurrentNode(flk::xml::Node node) override { node_ = node; }
  void writeLog(const std::string& text, flk::base::JournalCode, const flk::base::LogicalControl*,
                const std::string&) override {
    length_ += text.size() + (node_ ? std::string_view(node_.name()).size() : 0);
  }

 private:
  flk::xml::Node node_;
  std::size_t length_ = 0;
};

// Built at the first call and kept until the process ends, so all inputs are checked against the
// same book object.
flk::nsi::TNsiPak& books() {
  static const auto pak = [] {
    auto result = std::make_unique<flk::nsi::TNsiPak>();
    const auto add = [&](const char* name, std::initializer_list<const char*> codes) {
      flk::nsi::TNsi book(name);
      for (const char* code : codes) {
        flk::nsi::TNsiRecord entry;
        // Neither bound of the period is given, so the entry carries no start or end date.
        flk::nsi::AddPeriod(entry, std::nullopt, std::nullopt);
        book.addEntry(code, std::move(entry));
      }
      result->setBook(std::move(book));
    };
    add("F003", {"090001"});
    add("F002", {"09001"});
    add("V006", {"1", "2", "3", "4"});
    add("V008", {"13", "31"});
    add("V009", {"301", "101"});
    add("V012", {"304", "101"});
    add("V002", {"97"});
    add("V021", {"76"});
    add("V001", {"B01.026.001"});
    add("M001", {"J06.9", "I10"});
    return result;
  }();
  return *pak;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto loaded =
      flk::xml::loadDocumentFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  // Bytes that give no document end the run here, before the pointer is passed on.
  if (!loaded.document) {
    return 0;
  }
  DiscardingJournal journal;
  // The check gets plain pointers to the document and the books and is given the journal, so these
  // are declared first and destroyed after it.
  flk::zorn200::TFlkZorn200 check("", "HM090001T09_24051", loaded.document.get(), nullptr, &books(),
                                  flk::logic::TCallbFlkProgress{}, journal);
  check.InitVars();
  check.SetRegionCode(flk::logic::kServedRegion);
  // The real clock is used, so date-dependent branches may differ when an input is replayed later.
  check.SetCurrentDateTime(flk::platform::now());
  check.ExecuteFLK();
  return 0;
}
