#include "dialogs/autostart.h"

#include <QSaveFile>

#include <cstdlib>
#include <filesystem>

#include "settings/profile_file.h"
#include "settings/settings_file.h"

namespace kesto {

std::string TAutostart::DefaultEntryPath() { return UserConfigFolder() + "/autostart/kestomon.desktop"; }

bool TAutostart::Enabled() const {
  std::error_code error;
  return std::filesystem::is_regular_file(path_, error);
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
