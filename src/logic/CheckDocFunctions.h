#pragma once

#include <string_view>

// Validators of personal numbers that carry control digits. Pure functions: true for a valid
// number.
namespace flk::logic {

// Every character is a decimal digit; true for the empty text.
bool IsDigitsOnly(std::string_view text);
// 12-digit taxpayer number of an individual.
bool CheckInn(std::string_view text);
// Insurance number written "ddd-ddd-ddd dd".
bool CheckSnils(std::string_view text);
// 16-digit single policy number: form and control digit.
bool CheckEnp(std::string_view text);
// Control digit of a 16-character policy number alone.
bool EnpControlOk(std::string_view text);

}  // namespace flk::logic
