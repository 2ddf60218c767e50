/*
 * Walks a fixed table of fields, takes each value from the case, its Z_SL or the PACIENT beside
 * that Z_SL, and hashes the joined text in Windows-1251. The order of the table is part of the
 * result: moving, adding or removing a row changes the checksums.
 */
#include "logic/CaseChecksum.h"

#include <array>
#include <cstdio>

#include "logic/Crc32.h"
#include "platform/TextEncoding.h"

namespace flk::logic {
namespace {

// The name alone does not find a value: IDDOKT is read from both the case and the completed case.
enum class Owner { Case, CompletedCase, Patient };

struct ChecksumField {
  Owner owner;
  const char* name;
};

// The values a case is identified by, in the order they are joined.
constexpr std::array<ChecksumField, 13> kChecksumFields = {{
    {Owner::CompletedCase, "USL_OK"},
    {Owner::Case, "PROFIL"},
    {Owner::Case, "DATE_1"},
    {Owner::Case, "DATE_2"},
    {Owner::Case, "DS1"},
    {Owner::Case, "DS2"},
    {Owner::Case, "PRVS"},
    {Owner::Case, "IDDOKT"},
    {Owner::CompletedCase, "IDDOKT"},
    {Owner::Patient, "VPOLIS"},
    {Owner::Patient, "SPOLIS"},
    {Owner::Patient, "NPOLIS"},
    {Owner::Patient, "NOVOR"},
}};

}  // namespace

std::string SLCheckSum(xml::Node sl) {
  const xml::Node completedCase = sl.parent();
  const xml::Node patient = completedCase.parent().child("PACIENT");
  std::string joined;
  for (const ChecksumField& field : kChecksumFields) {
    const xml::Node owner = field.owner == Owner::Case            ? sl
                            : field.owner == Owner::CompletedCase ? completedCase
                                                                  : patient;
    joined += owner.child(field.name).text().get();
  }
  // Eight digits and the terminating zero; shorter values are padded, so 0x1A2B becomes 00001A2B.
  std::array<char, 9> hex{};
  std::snprintf(hex.data(), hex.size(), "%08X",
                static_cast<unsigned>(Crc32OfText(platform::utf8ToCp1251(joined))));
  return hex.data();
}

}  // namespace flk::logic
