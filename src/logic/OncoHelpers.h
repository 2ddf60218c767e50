#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "xml/Xml.h"

// Small readers shared by the oncology rules.
namespace flk::logic::onco {

// Integer text of a child, 0 when absent, not a number or beyond int.
int integerOf(xml::Node block, std::string_view name);
// The case's suspicion-of-cancer sign as an integer (absent = 0).
int dsOnk(xml::Node sl);
// The text of the case's suspicion-of-cancer sign, "0" when absent.
std::string dsOnkText(xml::Node sl);
// Diagnoses of lymphoid and haematopoietic tissue (C81 to C96).
bool isLymphoma(std::string_view ds1);
// Reason of the oncology block (DS1_T), or -1 when the block has none.
int reasonOf(xml::Node onkSl);
// The ancestor that many levels above the node.
xml::Node ancestor(xml::Node node, int levels);
// Whether the value is one of the listed ones.
bool oneOf(int value, std::initializer_list<int> values);

}  // namespace flk::logic::onco
