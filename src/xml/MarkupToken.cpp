/*
 * Splits XML text into tokens one at a time, each with its kind, the offset just past it and, for
 * tags, the name. scanToken tells text from markup by the first character, and markup passes tags,
 * comments, CDATA and instructions on to their readers. Incomplete means the text ended inside a
 * token, Unusual a form not handled here; both carry offset 0, not a place to go on from. Names
 * are views into the scanned text and live only as long as it does.
 */
#include "xml/MarkupToken.h"

#include <algorithm>
#include <cstring>

namespace flk::xml {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up are accepted without decoding, so Cyrillic names pass in UTF-8 and in
  // windows-1251 alike. The cast matters because char may be signed, and such bytes would then
  // compare as negative.
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' ||
         byte == ':' || byte >= 0x80;
}

bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Reads through the pieces of one token; every step may run out of text.
class TokenReader {
 public:
  TokenReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  bool atEnd() const { return at_ >= text_.size(); }
  // Does not test for the end, so callers must check atEnd first.
  char peek() const { return text_[at_]; }
  std::size_t position() const { return at_; }
  void advance(std::size_t count = 1) { at_ += count; }
  bool startsWith(std::string_view prefix) const {
    return text_.substr(at_, prefix.size()) == prefix;
  }
  // True when the rest of the text could still begin with the prefix.
  bool mayStartWith(std::string_view prefix) const {
    const std::string_view rest = text_.substr(at_);
    // With "<!-" left, the prefix "<!--" is still possible and the result is true; with "<!D" it
    // is not. A rest as long as the prefix is a matter for startsWith.
    return rest.size() < prefix.size() && prefix.starts_with(rest);
  }
  std::string_view name() {
    const std::size_t start = at_;
    while (!atEnd() && isNameChar(peek())) {
      ++at_;
    }
    return text_.substr(start, at_ - start);
  }
  void skipSpace() {
    while (!atEnd() && isSpace(peek())) {
      ++at_;
    }
  }
  // Offset just past the terminator, npos when the text ends first.
  std::size_t through(std::string_view terminator) const {
    const std::size_t found = text_.find(terminator, at_);
    return found == std::string_view::npos ? found : found + terminator.size();
  }

 private:
  std::string_view text_;
  std::size_t at_;
};

Token incomplete() {
  return {TokenKind::Incomplete, 0, {}};
}

Token unusual() {
  return {TokenKind::Unusual, 0, {}};
}

Token delimited(const TokenReader& reader, TokenKind kind, std::string_view terminator) {
  const std::size_t end = reader.through(terminator);
  return end == std::string_view::npos ? incomplete() : Token{kind, end, {}};
}

// The reader is taken by value, so the caller's position does not move; attribute takes a
// reference because startTag has to go on after it.
Token endTag(TokenReader reader) {
  // Steps over "</", which markup has already seen.
  reader.advance(2);
  if (reader.atEnd()) {
    return incomplete();
  }
  if (!isNameStart(reader.peek())) {
    return unusual();
  }
  const std::string_view name = reader.name();
  reader.skipSpace();
  if (reader.atEnd()) {
    return incomplete();
  }
  if (reader.peek() != '>') {
    return unusual();
  }
  return {TokenKind::EndTag, reader.position() + 1, name};
}

// An attribute: name, optional blanks, '=', optional blanks, a quoted value. Incomplete or
// Unusual when it is not there; StartTag when it was read whole.
TokenKind attribute(TokenReader& reader) {
  if (!isNameStart(reader.peek())) {
    return TokenKind::Unusual;
  }
  reader.name();
  reader.skipSpace();
  if (reader.atEnd()) {
    return TokenKind::Incomplete;
  }
  if (reader.peek() != '=') {
    return TokenKind::Unusual;
  }
  reader.advance();
  reader.skipSpace();
  if (reader.atEnd()) {
    return TokenKind::Incomplete;
  }
  const char quote = reader.peek();
  if (quote != '"' && quote != '\'') {
    return TokenKind::Unusual;
  }
  reader.advance();
  // The search runs to the matching quote only, so a '>' or the other kind of quote inside the
  // value does not end it: a="x>y" is read whole.
  const std::size_t close = reader.through(std::string_view(&quote, 1));
  if (close == std::string_view::npos) {
    return TokenKind::Incomplete;
  }
  // through gives an offset from the start of the text while advance takes a distance, hence the
  // subtraction; the reader ends just past the closing quote.
  reader.advance(close - reader.position());
  return TokenKind::StartTag;
}

Token startTag(TokenReader reader) {
  reader.advance();
  const std::string_view name = reader.name();
  while (true) {
    // Noted before the blanks are skipped, because an attribute must be set off by one: <a
    // b="1"c="2"> is Unusual, while blanks before '>' or "/>" are optional.
    const bool spaced = !reader.atEnd() && isSpace(reader.peek());
    reader.skipSpace();
    if (reader.atEnd()) {
      return incomplete();
    }
    if (reader.peek() == '>') {
      return {TokenKind::StartTag, reader.position() + 1, name};
    }
    if (reader.startsWith("/>")) {
      return {TokenKind::EmptyTag, reader.position() + 2, name};
    }
    // A lone '/' at the end of the text may yet become "/>". Without this test it would be
    // reported as Unusual merely because the text was cut there.
    if (reader.mayStartWith("/>")) {
      return incomplete();
    }
    if (!spaced) {
      return unusual();
    }
    const TokenKind read = attribute(reader);
    if (read != TokenKind::StartTag) {
      return {read, 0, {}};
    }
  }
}

Token markup(std::string_view text, std::size_t at) {
  const TokenReader reader(text, at);
  // A '<' as the last character says nothing about the kind of markup yet.
  if (at + 1 >= text.size()) {
    return incomplete();
  }
  const char next = text[at + 1];
  if (next == '/') {
    return endTag(reader);
  }
  if (next == '?') {
    if (at + 2 >= text.size()) {
      return incomplete();
    }
    return isNameStart(text[at + 2]) ? delimited(reader, TokenKind::Instruction, "?>") : unusual();
  }
  if (next == '!') {
    if (reader.startsWith("<!--")) {
      return delimited(reader, TokenKind::Comment, "-->");
    }
    if (reader.startsWith("<![CDATA[")) {
      return delimited(reader, TokenKind::CData, "]]>");
    }
    // Text cut inside "<!--" or "<![CDATA[" may still become either, so "<!" and "<![CD" are
    // Incomplete, while "<!DOCTYPE" is Unusual.
    return reader.mayStartWith("<!--") || reader.mayStartWith("<![CDATA[") ? incomplete()
                                                                           : unusual();
  }
  return isNameStart(next) ? startTag(reader) : unusual();
}

}  // namespace

// The offset must lie inside the text, as its character is read at once. finalText says that no
// more text will follow.
Token scanToken(std::string_view text, std::size_t at, bool finalText) {
  if (text[at] == '<') {
    return markup(text, at);
  }
  const void* found = std::memchr(text.data() + at, '<', text.size() - at);
  if (found == nullptr) {
    // Without a following '<' the text may go on in the next piece, so it is a whole token only
    // when this piece is the last.
    return finalText ? Token{TokenKind::Text, text.size(), {}} : incomplete();
  }
  return {
      TokenKind::Text, static_cast<std::size_t>(static_cast<const char*>(found) - text.data()), {}};
}

// A short path for tags without blanks or attributes: <ZAP> at offset 0 gives the name ZAP and the
// end 5. Everything else is Unusual, including a tag cut off by the end of the text, so this
// function never answers Incomplete.
Token plainStartTag(std::string_view text, std::size_t at) {
  const std::size_t start = at + 1;
  if (start >= text.size() || !isNameStart(text[start])) {
    return unusual();
  }
  std::size_t after = start + 1;
  while (after < text.size() && isNameChar(text[after])) {
    ++after;
  }
  const std::string_view name = text.substr(start, after - start);
  if (after < text.size() && text[after] == '>') {
    return {TokenKind::StartTag, after + 1, name};
  }
  // The first test keeps text[after + 1] within the text when the '/' is the last character.
  if (after + 1 < text.size() && text[after] == '/' && text[after + 1] == '>') {
    return {TokenKind::EmptyTag, after + 2, name};
  }
  return unusual();
}

bool isBlank(std::string_view text) {
  // Empty text counts as blank, since all_of is true for an empty range.
  return std::all_of(text.begin(), text.end(), isSpace);
}

}  // namespace flk::xml
