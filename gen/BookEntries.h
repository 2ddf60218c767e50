#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gen/Codes.h"
#include "gen/ReferenceSet.h"

// The entries of the generated reference books: each book's rows as named fields.
namespace flk::gen {

using Field = std::pair<std::string, std::string>;
using Entry = std::vector<Field>;
using Entries = std::vector<Entry>;

inline constexpr std::string_view kOpenStart = "01.01.2011";
inline constexpr std::string_view kExpiredStart = "01.01.2005";
inline constexpr std::string_view kExpiredEnd = "31.12.2015";
inline constexpr std::string_view kFileDate = "15.01.2025";

std::string text(long long value);
std::string padded(long long value, int width);

// Entries of a plain classifier: key, optional duplicate key, name and the validity period.
// One extra entry that expired years ago keeps the books honest about validity periods.
Entries classifier(std::span<const codes::Code> rows, std::string_view key,
                   std::string_view nameField, std::string_view start, std::string_view end,
                   std::string_view extraKey = {}, std::string_view expiredCode = {});
Entries resultEntries(std::span<const codes::Result> rows, std::string_view key,
                      std::string_view nameField, std::string_view start,
                      std::string_view extraKey);
Entries numbered(std::string_view key, std::string_view nameField,
                 std::initializer_list<std::string_view> names, int first = 1);
Entries oidEntries(std::string_view key,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> rows);

// ICD-10 codes: the real ones the registries use and, for the full-size set, every rubric and
// subrubric of the letters so the book has the real order of magnitude. The added codes' texts
// live in storage.
std::vector<codes::Diagnosis> allDiagnoses(const ReferenceSetOptions& options,
                                           std::vector<std::string>& storage);
std::string blockOf(const codes::Diagnosis& d);

Entries mkbEntries(const ReferenceSetOptions& options);
Entries icdOidEntries(const ReferenceSetOptions& options);
Entries serviceEntries(const ReferenceSetOptions& options);
Entries documentEntries(const ReferenceSetOptions& options);
Entries insurerEntries(const ReferenceSetOptions& options);
Entries expertEntries(bool withId);
Entries profileEntries(const ReferenceSetOptions& options);
Entries oldSpecialityEntries(const ReferenceSetOptions& options);
Entries highTechMethodEntries(const ReferenceSetOptions& options);
Entries tariffGroupEntries(const ReferenceSetOptions& options);
Entries territoryEntries(const ReferenceSetOptions& options);
// Regional books of the older registry format: the profiles of compulsory insurance (T014), keyed
// by its one value, and the kinds of care each condition of care allows (T017), keyed by CODEST
// (conditions and kind joined by ",") with a name and the period DATE_BEG/DATE_END.
Entries insuredProfileEntries(const ReferenceSetOptions& options);
Entries kindOfCareEntries(const ReferenceSetOptions& options);
// The pairs of high-tech care the generated stays carry: method and main diagnosis (T001),
// method and kind (T002), profile and kind (T003); and the sexes each profile serves (T006).
Entries highTechDiagnosisEntries(const ReferenceSetOptions& options);
Entries highTechKindEntries(const ReferenceSetOptions& options);
Entries highTechProfileEntries(const ReferenceSetOptions& options);
Entries profileSexEntries(const ReferenceSetOptions& options);
Entries oncologyEntries(std::string_view book, const ReferenceSetOptions& options);

}  // namespace flk::gen
