/*
 * Works out where skins live on disk, and turns the stored skin setting into a file path and back.
 * ShippedSkinFolder and UserSkinFolder each build one folder. SkinFolders and SkinSearchFolders
 * gather those folders in search order. FolderHasSkin looks for an .xml file in a folder, and
 * NoSkinMessage lists the searched folders when none has one. SkinPathFromSetting and
 * SkinSettingFromPath both measure against ShippedSkinFolder, so a "skin\" setting follows
 * whichever shipped folder exists when they are called.
 */
#include "settings/skin_folders.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kesto {
namespace {

std::string WithSlash(std::string folder) {
  // An empty folder becomes "/", so an empty program folder gives paths rooted at "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string Slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// "skin/" in any letter case, as the settings of older versions wrote it.
bool StartsWithSkinFolder(const std::string& text) {
  // The slash must sit at index 4. OR-ing each byte with 0x20 turns ASCII capitals into lower
  // case, so "SKIN/" passes while "skins/" fails at the slash.
  if (text.size() < 5 || text[4] != '/') return false;
  const char* word = "skin";
  for (int i = 0; i < 4; ++i)
    if ((text[i] | 0x20) != word[i]) return false;
  return true;
}

}  // namespace

std::string ShippedSkinFolder(const std::string& programFolder) {
  std::string beside = WithSlash(programFolder) + "skin/";
  if (IsFolder(beside)) return beside;
  const std::filesystem::path installed =
      std::filesystem::path(WithSlash(programFolder)) / ".." / "share" / "kestomon" / "skin";
  // Normalizing folds the "bin/.." pair, so "/usr/bin" gives "/usr/share/kestomon/skin/".
  if (IsFolder(installed.string())) return WithSlash(installed.lexically_normal().string());
  return beside;
}

std::string UserSkinFolder() {
  std::string data;
  // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls through to HOME, and
  // without HOME the folder lands under /tmp.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    data = std::string(home) + "/.local/share";
  } else {
    data = "/tmp";
  }
  return WithSlash(data) + "kestomon/skin/";
}

std::vector<std::string> SkinFolders(const std::string& programFolder) {
  return {ShippedSkinFolder(programFolder), UserSkinFolder()};
}

std::vector<std::string> SkinSearchFolders(const std::string& programFolder) {
  const std::filesystem::path installed =
      std::filesystem::path(WithSlash(programFolder)) / ".." / "share" / "kestomon" / "skin";
  std::vector<std::string> folders = {WithSlash(programFolder) + "skin/",
                                      WithSlash(installed.lexically_normal().string()), UserSkinFolder()};
  // A program installed where the user's data lives names a folder twice.
  std::vector<std::string> unique;
  // Keeps the first of equal strings, so the order stays: beside, installed, user. For example,
  // program folder "/home/u/.local/bin" with XDG_DATA_HOME unset makes both of the last two
  // "/home/u/.local/share/kestomon/skin/".
  for (const std::string& folder : folders)
    if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
  return unique;
}

bool FolderHasSkin(const std::string& folder) {
  // The skin menu's own search goes no deeper than a skin's folder and its
  // subfolders; a bound keeps a huge tree (a link to /) from stalling the start.
  constexpr int kMaxEntries = 10000;
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                   error);
  int seen = 0;
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Every entry counts toward the bound, folders included.
    if (++seen > kMaxEntries) break;
    std::error_code typeError;
    if (it->path().extension() == ".xml" && it->is_regular_file(typeError)) return true;
  }
  return false;
}

std::string NoSkinMessage(const std::vector<std::string>& searched, const std::string& userFolder) {
  QString folders;
  for (const std::string& folder : searched) folders += QStringLiteral("\n  ") + QString::fromStdString(folder);
  return QCoreApplication::translate("kesto::SkinFolders",
                                     "No skin was found. The program looked in these folders, in this order:%1\n"
                                     "Install the skins that come with the program's package, or put a skin "
                                     "(a folder with its .xml file and pictures) into %2")
      .arg(folders, QString::fromStdString(userFolder))
      .toStdString();
}

std::string SkinPathFromSetting(const std::string& setting, const std::string& programFolder) {
  std::string path = Slashes(setting);
  if (!path.empty() && path.front() == '/') return path;
  // "skin\Blue\blue.xml" becomes "skin/Blue/blue.xml", drops its first five characters and is
  // joined to the shipped folder as "<shipped>Blue/blue.xml".
  if (StartsWithSkinFolder(path)) return ShippedSkinFolder(programFolder) + path.substr(5);
  return WithSlash(programFolder) + path;
}

std::string SkinSettingFromPath(const std::string& path, const std::string& programFolder) {
  const std::string shipped = ShippedSkinFolder(programFolder);
  // The path must start with the shipped folder and be strictly longer than it; the folder itself,
  // or any path outside it, is stored in full.
  if (path.size() <= shipped.size() || path.compare(0, shipped.size(), shipped) != 0) return path;
  // With shipped "/opt/k/skin/", the path "/opt/k/skin/Blue/b.xml" gives "skin\Blue\b.xml", which
  // SkinPathFromSetting maps back to the same path while that shipped folder is chosen.
  std::string setting = "skin\\" + path.substr(shipped.size());
  for (char& c : setting)
    if (c == '/') c = '\\';
  return setting;
}

}  // namespace kesto
