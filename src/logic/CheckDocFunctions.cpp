/*
 * Validates document numbers by recomputing their control digits and comparing them with the ones
 * written. Format is tested before any arithmetic, because the digit helpers neither check bounds
 * nor reject other characters.
 */
#include "logic/CheckDocFunctions.h"

#include <algorithm>
#include <array>
#include <string>

namespace flk::logic {
namespace {

// Positions count from 1; the character must exist and be a digit.
int digitAt(std::string_view text, std::size_t position) {
  return text[position - 1] - '0';
}

int weightedSum(std::string_view text, const int* weights, std::size_t count) {
  int sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += weights[i] * digitAt(text, i + 1);
  }
  return sum;
}

// SNILS numbers up to 001-001-997 were issued before control numbers existed.
constexpr long kFirstControlledSnils = 1001998;

}  // namespace

// True for empty text, so callers test the length as well.
bool IsDigitsOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool CheckInn(std::string_view text) {
  if (!IsDigitsOnly(text) || text.size() != 12) {
    return false;
  }
  static constexpr std::array<int, 10> k11 = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
  static constexpr std::array<int, 11> k12 = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
  // The second remainder turns 10 into 0, as the control is a single digit.
  if (weightedSum(text, k11.data(), k11.size()) % 11 % 10 != digitAt(text, 11)) {
    return false;
  }
  return weightedSum(text, k12.data(), k12.size()) % 11 % 10 == digitAt(text, 12);
}

bool CheckSnils(std::string_view text) {
  if (text.size() != 14 || text[3] != '-' || text[7] != '-' || text[11] != ' ') {
    return false;
  }
  std::string digits;
  for (const char c : text.substr(0, 11)) {
    if (c != '-') {
      digits += c;
    }
  }
  // A further dash within the first eleven characters leaves fewer than nine digits and is
  // rejected here.
  if (digits.size() < 9 || !IsDigitsOnly(digits)) {
    return false;
  }
  const long number = std::stol(digits);
  if (number == 0) {
    return false;
  }
  if (number < kFirstControlledSnils) {
    return true;
  }
  int sum = 0;
  // Weights run from 9 down to 1: 112-233-445 sums to 95, its control number.
  for (std::size_t i = 0; i < 9; ++i) {
    sum += static_cast<int>(9 - i) * (digits[i] - '0');
  }
  if (sum > 101) {
    sum %= 101;
  }
  // A sum of 201 leaves 100, which is written as 00.
  if (sum == 100 || sum == 101) {
    sum = 0;
  }
  // A control part that is not two digits never equals a control number.
  const std::string_view control = text.substr(12, 2);
  if (!IsDigitsOnly(control)) {
    return false;
  }
  return sum == (control[0] - '0') * 10 + (control[1] - '0');
}

bool CheckEnp(std::string_view text) {
  if (text.size() != 16 || !IsDigitsOnly(text)) {
    return false;
  }
  return EnpControlOk(text);
}

bool EnpControlOk(std::string_view text) {
  // All zeros would otherwise satisfy the control formula.
  if (text.size() != 16 || !IsDigitsOnly(text) || text == "0000000000000000") {
    return false;
  }
  long odd = 0;
  // Position 15 becomes the leading digit of the number that is doubled.
  for (const std::size_t position : {15, 13, 11, 9, 7, 5, 3, 1}) {
    odd = odd * 10 + digitAt(text, position);
  }
  int s1 = 0;
  for (const char c : std::to_string(odd * 2)) {
    s1 += c - '0';
  }
  int s2 = 0;
  for (const std::size_t position : {14, 12, 10, 8, 6, 4, 2}) {
    s2 += digitAt(text, position);
  }
  // A total of 58 requires 2; a total of 60 gives 10, which the outer remainder makes 0.
  return (10 - (s1 + s2) % 10) % 10 == digitAt(text, 16);
}

}  // namespace flk::logic
