#pragma once

#include <span>
#include <string>
#include <string_view>

namespace flk::reading {

// The value written inside the text as the name, "=" and the value (an optional leading double
// quote skipped, up to the next double quote or the end); empty when the name is not there or not
// followed directly by "=". The name is found without regard to letter case.
std::string GetStringValue(std::string_view AString, std::string_view ValueName);
// The post code, read as an integer, is one of the dental posts.
bool isStomat(std::string_view postCode);
// The two arrays share a value.
bool AnyCommon(std::span<const long long> first, std::span<const long long> second);
// The integers joined by the separator.
std::string joinIntegers(std::span<const long long> values, std::string_view separator);
// MD5 of the text's windows-1251 bytes as upper-case hexadecimal.
std::string identificationDigest(std::string_view text);

}  // namespace flk::reading
