#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "nsi/MemTable.h"

namespace flk::nsi {

class ReferenceFolder;

// A message box of the loading: caption and text.
using ShowMessage = std::function<void(std::string_view caption, std::string_view text)>;

// The three reading forms of a reference memory table; each takes the first file of the folder
// matching the mask.
//
// General form: element layout (records are the root's children except the header, fields their
// child elements) or attribute layout (fields are attributes), chosen by the header's version.
// No matching file: "Не найден файл по маске:" and the table stays empty. An unsupported version:
// "Версия (%s) файла %s не поддерживается утилитой" and the element layout.
void LoadTableFromXML(MemTable& table, const std::filesystem::path& nsiFolder,
                      std::string_view mask, const ShowMessage& showMessage);
// Units of the region's medical organisations (tblF003). Throws std::runtime_error when no file
// matches or it cannot be parsed.
void LoadTableF003FromXML(MemTable& table, const std::filesystem::path& nsiFolder,
                          std::string_view mask);
// The three-level diagnosis tree (tblM001). Throws std::runtime_error like the above.
void LoadTableM001FromXML(MemTable& table, const std::filesystem::path& nsiFolder,
                          std::string_view mask);

// The same three forms over the folder of one loading, which shares a parsed file with the book
// that reads it too.
void LoadTableFromXML(MemTable& table, ReferenceFolder& folder, std::string_view mask,
                      const ShowMessage& showMessage);
void LoadTableF003FromXML(MemTable& table, ReferenceFolder& folder, std::string_view mask);
void LoadTableM001FromXML(MemTable& table, ReferenceFolder& folder, std::string_view mask);

}  // namespace flk::nsi
