#pragma once
// ASCII case folding and blank trimming, shared by every module that reads
// names or words written by people (settings keys, skin names, replies).
// Only A-Z fold: the words compared are ASCII, and the result must not
// depend on the locale the program runs in.
#include <string>
#include <string_view>

namespace kesto {

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string_view TrimBlanks(std::string_view text);  // spaces and tabs at both ends
std::string ToLowerAscii(std::string_view text);

}  // namespace kesto
