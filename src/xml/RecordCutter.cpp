#include "xml/RecordCutter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TextEncoding.h"
#include "xml/DeclaredEncoding.h"
#include "xml/MarkupToken.h"

namespace flk::xml {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The file's bytes as a window that slides forward; what the cut still needs stays in it.
class SlidingText {
 public:
  explicit SlidingText(const std::filesystem::path& path) : file_(path, std::ios::binary) {}

  bool opened() const { return static_cast<bool>(file_); }
  std::string_view text() const { return bytes_; }
  bool finished() const { return finished_; }
  bool faulty() const { return faulty_; }
  bool cp1251() const { return cp1251_; }

  // Drops the bytes before `keep` and reads the next block; offsets move down by the returned
  // count.
  std::size_t slide(std::size_t keep) {
    bytes_.erase(0, keep);
    unchecked_ -= std::min(unchecked_, keep);
    const std::size_t old = bytes_.size();
    bytes_.resize(old + kBlockSize);
    file_.read(bytes_.data() + old, static_cast<std::streamsize>(kBlockSize));
    bytes_.resize(old + static_cast<std::size_t>(file_.gcount()));
    finished_ = bytes_.size() == old;
    if (first_) {
      first_ = false;
      faulty_ = !headFault(text().substr(0, 512)).empty();
      cp1251_ = declaresCp1251(text());
    }
    checkBytes();
    return keep;
  }

 private:
  // The new bytes must keep to the declared encoding; a UTF-8 character cut at the block's end
  // is checked with the next block.
  void checkBytes() {
    std::size_t until = bytes_.size();
    if (!cp1251_ && !finished_) {
      while (until > unchecked_ && static_cast<unsigned char>(bytes_[until - 1]) >= 0x80) {
        --until;
      }
    }
    const std::string_view fresh = text().substr(unchecked_, until - unchecked_);
    if (std::memchr(fresh.data(), '\0', fresh.size()) != nullptr ||
        !encodingFault(fresh, cp1251_).empty()) {
      faulty_ = true;
    }
    unchecked_ = until;
  }

  std::ifstream file_;
  std::string bytes_;
  std::size_t unchecked_ = 0;
  bool first_ = true;
  bool finished_ = false;
  bool faulty_ = false;
  bool cp1251_ = false;
};

// Follows the nesting of elements through the tokens of the file.
class Cutter {
 public:
  Cutter(std::string_view recordName, bool cp1251, const CutHandler& handler)
      : recordName_(recordName), cp1251_(cp1251), handler_(handler) {}

  // Takes one token of the text at `at`; false when the file has not the registry's shape.
  bool take(const Token& token, std::string_view text, std::size_t at) {
    switch (depth_) {
      case 0:
        return outsideRoot(token, text, at);
      case 1:
        return inRoot(token, text, at);
      default:
        return inChild(token, text);
    }
  }

  // Runs through the plain tags and the texts inside the root's children, the bulk of a
  // registry, with less work than take() does for each piece; returns where it stopped: at markup
  // it leaves to take(), at a tag the text cuts short, after a child of the root.
  std::size_t skim(std::string_view text, std::size_t at) {
    while (depth_ > 1) {
      const void* found = std::memchr(text.data() + at, '<', text.size() - at);
      if (found == nullptr) {
        return at;
      }
      const auto tag = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      const std::size_t end = tag + 1 < text.size() && text[tag + 1] == '/'
                                  ? plainEndTag(text, tag)
                                  : plainStartTag(text, tag);
      if (end == kNone) {
        return tag;
      }
      at = end;
    }
    return at;
  }

  bool stopped() const { return stopped_; }
  bool complete() const { return rootClosed_ && depth_ == 0; }
  // First offset the cut still needs: the head until it was handed on, the open record.
  std::size_t needed(std::size_t at) const {
    if (!headDone_) {
      return 0;
    }
    return recordStart_ == kNone ? at : std::min(at, recordStart_);
  }
  void shift(std::size_t count) {
    passed_ += count;
    if (recordStart_ != kNone) {
      recordStart_ -= count;
    }
  }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;

  bool outsideRoot(const Token& token, std::string_view text, std::size_t at) {
    switch (token.kind) {
      case TokenKind::Text:
        return isBlank(text.substr(at, token.end - at));
      case TokenKind::Comment:
      case TokenKind::Instruction:
        return true;
      case TokenKind::StartTag:
        if (rootClosed_) {
          return false;
        }
        rootName_ = token.name;
        rootTag_ = text.substr(at, token.end - at);
        depth_ = 1;
        return true;
      default:
        return false;
    }
  }

  bool inRoot(const Token& token, std::string_view text, std::size_t at) {
    switch (token.kind) {
      case TokenKind::Text:
        return isBlank(text.substr(at, token.end - at));
      case TokenKind::Comment:
        return true;
      case TokenKind::StartTag:
      case TokenKind::EmptyTag:
        return rootChild(token, text, at);
      case TokenKind::EndTag:
        if (token.name != rootName_) {
          return false;
        }
        handHead(text, at);
        rootClosed_ = true;
        depth_ = 0;
        return true;
      default:
        return false;
    }
  }

  // An open element below the root: where its name lies in the file. The names stay in the text
  // while their elements are open, as the text keeps the open record (and the head until it
  // was handed on).
  struct OpenName {
    std::uint64_t offset = 0;
    std::size_t size = 0;
  };

  bool rootChild(const Token& token, std::string_view text, std::size_t at) {
    const bool record = token.name == recordName_;
    if (!record && headDone_) {
      return false;
    }
    if (record) {
      handHead(text, at);
      if (stopped_) {
        return true;
      }
      recordStart_ = at;
    }
    if (token.kind == TokenKind::EmptyTag) {
      if (record) {
        handRecord(text, token.end);
      }
      return true;
    }
    push(token.name, text);
    return true;
  }

  // Offset past the end tag at `tag` when it is </name> of the innermost open element.
  std::size_t plainEndTag(std::string_view text, std::size_t tag) {
    const std::string_view open = openName(text, depth_ - 2);
    const std::size_t close = tag + 2 + open.size();
    if (close >= text.size() || text[close] != '>' || text.substr(tag + 2, open.size()) != open) {
      return kNone;
    }
    closeChild(text, close + 1);
    return close + 1;
  }

  // Offset past the start tag at `tag` when it is <name> or <name/>.
  std::size_t plainStartTag(std::string_view text, std::size_t tag) {
    const Token token = xml::plainStartTag(text, tag);
    if (token.kind == TokenKind::Unusual) {
      return kNone;
    }
    if (token.kind == TokenKind::StartTag) {
      push(token.name, text);
    }
    return token.end;
  }

  bool inChild(const Token& token, std::string_view text) {
    switch (token.kind) {
      case TokenKind::Text:
      case TokenKind::Comment:
      case TokenKind::CData:
      case TokenKind::EmptyTag:
        return true;
      case TokenKind::StartTag:
        push(token.name, text);
        return true;
      case TokenKind::EndTag:
        if (token.name != openName(text, depth_ - 2)) {
          return false;
        }
        closeChild(text, token.end);
        return true;
      default:
        return false;
    }
  }

  // An element below the root ends at `end`; a record is handed on.
  void closeChild(std::string_view text, std::size_t end) {
    --depth_;
    if (depth_ == 1 && recordStart_ != kNone) {
      handRecord(text, end);
    }
  }

  void push(std::string_view name, std::string_view text) {
    const std::size_t index = depth_ - 1;
    if (open_.size() <= index) {
      open_.resize(index + 1);
    }
    open_[index] = {passed_ + static_cast<std::size_t>(name.data() - text.data()), name.size()};
    ++depth_;
  }

  std::string_view openName(std::string_view text, std::size_t index) const {
    return text.substr(static_cast<std::size_t>(open_[index].offset - passed_), open_[index].size);
  }

  void handHead(std::string_view text, std::size_t at) {
    if (!headDone_) {
      headDone_ = true;
      stopped_ = !handler_.head(text.substr(0, at), rootTag_, rootName_, cp1251_);
    }
  }

  void handRecord(std::string_view text, std::size_t end) {
    const std::string_view record = text.substr(recordStart_, end - recordStart_);
    const std::uint64_t offset = passed_ + recordStart_;
    recordStart_ = kNone;
    stopped_ = !handler_.record(record, offset);
  }

  std::string_view recordName_;
  bool cp1251_;
  const CutHandler& handler_;
  std::size_t depth_ = 0;
  std::vector<OpenName> open_;
  std::string rootName_;
  std::string rootTag_;
  bool rootClosed_ = false;
  bool headDone_ = false;
  bool stopped_ = false;
  std::size_t recordStart_ = kNone;
  std::uint64_t passed_ = 0;  // bytes of the file before the text
};

}  // namespace

CutOutcome cutRecords(const std::filesystem::path& path, std::string_view recordName,
                      const CutHandler& handler) {
  SlidingText file(path);
  if (!file.opened()) {
    return CutOutcome::Unusual;
  }
  file.slide(0);
  Cutter cutter(recordName, file.cp1251(), handler);
  std::size_t at = file.text().starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  while (!file.faulty() && !cutter.stopped()) {
    at = cutter.skim(file.text(), at);
    if (cutter.stopped()) {
      break;
    }
    if (at >= file.text().size() && file.finished()) {
      break;
    }
    const Token token =
        at < file.text().size() ? scanToken(file.text(), at, file.finished()) : Token{};
    if (at >= file.text().size() || token.kind == TokenKind::Incomplete) {
      if (file.finished()) {
        return CutOutcome::Unusual;
      }
      const std::size_t dropped = file.slide(cutter.needed(at));
      at -= dropped;
      cutter.shift(dropped);
      continue;
    }
    if (!cutter.take(token, file.text(), at)) {
      return CutOutcome::Unusual;
    }
    at = token.end;
  }
  if (file.faulty()) {
    return CutOutcome::Unusual;
  }
  if (cutter.stopped()) {
    return CutOutcome::Stopped;
  }
  return cutter.complete() ? CutOutcome::Whole : CutOutcome::Unusual;
}

}  // namespace flk::xml
