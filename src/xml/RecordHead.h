#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "xml/Xml.h"

namespace flk::xml {

// The head of a registry file as a document: the bytes before its first record, as the cut hands
// them on (windows-1251 or UTF-8), with the root closed after them. None when they do not parse.
std::unique_ptr<Document> parseHead(std::string_view head, std::string_view rootName, bool cp1251);

// Reads a registry file only as far as its first record and gives its head; the records and what
// follows them are not read. None when the file up to there has not the plain shape of a
// registry (the whole document then tells what it holds).
std::unique_ptr<Document> readHead(const std::filesystem::path& path, std::string_view recordName);

}  // namespace flk::xml
