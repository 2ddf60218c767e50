#pragma once

#include <cstddef>
#include <string_view>

// The pieces a registry text is made of, found without building a document: enough to cut the
// text at element boundaries. Anything unusual is reported as such, so that a reader can leave
// the text to the document parser, which tells exactly what is wrong with it.
namespace flk::xml {

enum class TokenKind {
  Text,         // character data up to the next '<'
  StartTag,     // <name ...>
  EmptyTag,     // <name .../>
  EndTag,       // </name>
  Comment,      // <!-- ... -->
  CData,        // <![CDATA[ ... ]]>
  Instruction,  // <?target ...?>
  Incomplete,   // the text ends inside the piece
  Unusual,      // a document type declaration or markup that is not well formed
};

struct Token {
  TokenKind kind = TokenKind::Unusual;
  std::size_t end = 0;    // offset just past the piece
  std::string_view name;  // element name of a tag
};

// The piece that starts at offset `at` of `text`. Character data running to the end of the text
// is complete only when `finalText` says no more text follows.
Token scanToken(std::string_view text, std::size_t at, bool finalText);

// The start tag at offset `at` of `text` (a '<') when it is a plain one, a name and nothing
// more: <name> or <name/>, the bulk of a registry, read with less work than scanToken does. Any
// other piece, or a tag the text cuts short, is Unusual here; scanToken tells what it is.
Token plainStartTag(std::string_view text, std::size_t at);

// True when the text holds only blanks, tabs and line ends (what the parser drops between
// elements).
bool isBlank(std::string_view text);

}  // namespace flk::xml
