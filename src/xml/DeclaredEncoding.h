#pragma once

#include <string>
#include <string_view>

// The encoding a registry file declares and whether its bytes keep to it.
namespace flk::xml {

// Why the file's head contradicts itself or names an encoding the program cannot read; empty
// when it is readable. A text read in the wrong encoding would reach the checks as other text.
std::string headFault(std::string_view head);
// True when the text is read as windows-1251 (a byte-order mark means UTF-8).
bool declaresCp1251(std::string_view bytes);
// Why the bytes are not text in their encoding; empty when they are.
std::string encodingFault(std::string_view bytes, bool cp1251);

}  // namespace flk::xml
