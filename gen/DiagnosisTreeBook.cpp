/*
 * Builds one XML document in memory from the code lists and saves it as M001.xml once the whole
 * tree has been closed. For each chapter it first collects the block names, then scans the
 * diagnoses again for each block to write its codes.
 */
#include "gen/BookWriter.h"

namespace flk::gen {

// The ICD-10 tree: chapter, block and code levels.
void writeDiagnosisTree(const std::filesystem::path& folder, const ReferenceSetOptions& options) {
  std::vector<std::string> storage;
  const auto all = allDiagnoses(options, storage);
  XmlWriter xml(FileEncoding::Cp1251);
  xml.open("MKB10");
  for (const auto& chapter : codes::chapters()) {
    xml.open("CLASS");
    xml.open("item", {{"ID", chapter.roman}, {"NAME", chapter.name}});
    std::vector<std::string> blocks;
    for (const auto& d : all) {
      if (d.chapter == chapter.number) {
        const std::string block = blockOf(d);
        // Compares with the last name alone, so codes of one block must be adjacent within a
        // chapter; a block that reappeared later would be written twice.
        if (blocks.empty() || blocks.back() != block) {
          blocks.push_back(block);
        }
      }
    }
    for (const auto& block : blocks) {
      xml.open("BLOCK");
      xml.open("item1", {{"ID", block}});
      for (const auto& d : all) {
        if (d.chapter == chapter.number && blockOf(d) == block) {
          xml.open("CODE");
          xml.empty("item2", {{"ID", d.code}, {"NAME", d.name}});
          xml.close();
        }
      }
      xml.close();
      xml.close();
    }
    xml.close();
    xml.close();
  }
  xml.close();
  saveOrThrow(xml, folder / "M001.xml");
}

}  // namespace flk::gen
