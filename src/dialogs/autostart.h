#pragma once
// Starting the gadget with the desktop session: an entry in the user's XDG
// autostart folder, which every freedesktop session (GNOME, KDE, Xfce, LXQt,
// openbox with xdg-autostart) runs at login.
#include <string>

namespace kesto {

class TAutostart {
 public:
  // $XDG_CONFIG_HOME/autostart/kestomon.desktop; ~/.config stands in for an
  // unset or relative $XDG_CONFIG_HOME, as the XDG rules say.
  static std::string DefaultEntryPath();

  explicit TAutostart(std::string entryPath = DefaultEntryPath()) : path_(std::move(entryPath)) {}

  const std::string& EntryPath() const { return path_; }
  // True when the entry makes the session start `programPath`: it exists, is
  // not hidden or switched off, and its Exec names that program (the same
  // file, through links). An entry for another copy of the program, or one
  // whose Exec is no path, does not start this one.
  bool Enabled(const std::string& programPath) const;
  // Writes the entry (creating its folder) so that the session starts
  // `programPath`. Throws EWriteError ("<file> cannot be written").
  void Enable(const std::string& programPath) const;
  // Removes the entry; an absent entry is no error. Throws EWriteError.
  void Disable() const;

  // The entry's text, and the program path as a desktop entry's Exec value:
  // quoted and escaped so that spaces, quotes, '$', '%' and backslashes in
  // the path reach the program unchanged.
  static std::string EntryText(const std::string& programPath);
  static std::string ExecValue(const std::string& programPath);
  // The program an Exec value starts: its first argument with the string and
  // quoting rules undone; empty when the value is malformed (an open quote).
  static std::string ProgramOfExec(const std::string& execValue);

 private:
  std::string path_;
};

}  // namespace kesto
