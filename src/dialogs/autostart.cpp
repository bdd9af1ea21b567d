#include "dialogs/autostart.h"

#include <QSaveFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "settings/profile_file.h"
#include "settings/settings_file.h"

namespace kesto {

std::string TAutostart::DefaultEntryPath() { return UserConfigFolder() + "/autostart/kestomon.desktop"; }

namespace {

constexpr std::size_t kMaxEntrySize = 64 * 1024;  // an entry is a few lines; more is no entry of ours

// The keys of the "[Desktop Entry]" group, the first of each name kept.
std::map<std::string, std::string> DesktopEntryKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  std::ifstream file(path, std::ios::binary);
  std::string line;
  bool inGroup = false;
  std::size_t read = 0;
  while (std::getline(file, line) && (read += line.size() + 1) <= kMaxEntrySize) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    const auto eq = line.find('=');
    if (!inGroup || line.empty() || line.front() == '#' || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    std::size_t start = eq + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    keys.emplace(key, line.substr(start));
  }
  return keys;
}

// The same file by both names (links and "." resolved), or the same text
// when either cannot be resolved.
bool SameProgram(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code errorA, errorB;
  const auto canonicalA = std::filesystem::canonical(a, errorA);
  const auto canonicalB = std::filesystem::canonical(b, errorB);
  return (errorA || errorB) ? a == b : canonicalA == canonicalB;
}

}  // namespace

bool TAutostart::Enabled(const std::string& programPath) const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) return false;
  const auto keys = DesktopEntryKeys(path_);
  const auto value = [&](const char* key) {
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
  };
  // Sessions skip an entry that is hidden, and GNOME one that is switched off.
  if (value("Hidden") == "true" || value("X-GNOME-Autostart-enabled") == "false") return false;
  return SameProgram(ProgramOfExec(value("Exec")), programPath);
}

std::string TAutostart::ProgramOfExec(const std::string& execValue) {
  // First the string rules: \s, \n, \t, \r and \\ stand for one character.
  std::string text;
  for (std::size_t i = 0; i < execValue.size(); ++i) {
    if (execValue[i] != '\\' || i + 1 == execValue.size()) {
      text += execValue[i];
      continue;
    }
    const char next = execValue[++i];
    text += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  // Then the first argument: up to a blank, or a double-quoted one in which
  // a backslash takes the next character as it is.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string program;
  if (i < text.size() && text[i] == '"') {
    for (++i;; ++i) {
      if (i >= text.size()) return {};  // the quote never closes
      if (text[i] == '"') break;
      if (text[i] == '\\' && i + 1 < text.size()) ++i;
      program += text[i];
    }
  } else {
    for (; i < text.size() && text[i] != ' '; ++i) program += text[i];
  }
  // A literal '%' is written "%%" inside quotes and out.
  std::string unescaped;
  for (std::size_t k = 0; k < program.size(); ++k) {
    unescaped += program[k];
    if (program[k] == '%' && k + 1 < program.size() && program[k + 1] == '%') ++k;
  }
  return unescaped;
}

std::string TAutostart::ExecValue(const std::string& programPath) {
  // Inside double quotes the Exec rules want '"', '`', '$' and '\' escaped
  // with a backslash; a literal '%' is "%%" anywhere. The value as a whole is
  // then a desktop-entry string, whose own escaping doubles every backslash.
  std::string quoted = "\"";
  for (const char c : programPath) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (const char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string TAutostart::EntryText(const std::string& programPath) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Kestomon\n"
         "Name[ja]=Kestomon\n"
         "Comment=Shows the state of the machine on the desktop\n"
         "Comment[ja]=マシンの状態をデスクトップに表示します\n"
         "Exec=" +
         ExecValue(programPath) +
         "\n"
         "Icon=kestomon\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

void TAutostart::Enable(const std::string& programPath) const {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  // Written whole or not at all: a session must never meet half an entry.
  QSaveFile file(QString::fromStdString(path_));
  const std::string text = EntryText(programPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
      !file.commit())
    throw EWriteError(path_);
}

void TAutostart::Disable() const {
  std::error_code error;
  std::filesystem::remove(path_, error);
  if (error) throw EWriteError(path_);
}

}  // namespace kesto
