#pragma once
// Small text helpers shared by the settings code.
#include <string>
#include <string_view>

namespace kesto {

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string_view TrimBlanks(std::string_view text);  // spaces and tabs at both ends
std::string ToLowerAscii(std::string_view text);

}  // namespace kesto
