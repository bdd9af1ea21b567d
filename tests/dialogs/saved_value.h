#pragma once
// Reading one key back from a settings file's saved text, as the dialog
// tests check what OK wrote.
#include <sstream>
#include <string>

namespace kesto::test {

// The value of `key` in the saved text, "<missing>" without one.
inline std::string ValueOf(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "<missing>";
}

}  // namespace kesto::test
