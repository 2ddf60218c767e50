#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FaultTargets.h"
#include "TestFolders.h"

namespace flk::gen::test {

using flk::test::FaultTarget;
using flk::test::faultTarget;
using flk::test::readFile;
using flk::test::TempFolder;

// Parses XML bytes declared windows-1251 or UTF-8; fails the test when they do not parse.
std::unique_ptr<pugi::xml_document> parseXml(const std::string& bytes);
// Entry name to bytes, read back with libzip.
std::map<std::string, std::string> readArchive(const std::filesystem::path& path);

}  // namespace flk::gen::test
