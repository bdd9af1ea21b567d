#pragma once
// The name the skin menu gives a skin: the title its `skin` element states,
// read from the first bytes of the file only, so that a menu of many skins
// (or of one huge or hostile file) opens at once.
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace kesto {

// How much of a skin file is read for its title: the `skin` element opens
// every skin, well within this.
inline constexpr long long kSkinTitleReadBytes = 64 * 1024;
// The longest title a menu shows, in characters; a longer one is cut and
// ends in "…".
inline constexpr int kMaxSkinTitleChars = 48;

// The `title` attribute of `document`'s first element, translated to UTF-8
// from the encoding the document declares, when that element is a `skin`
// (any case) and its tag is complete; otherwise empty.
std::string SkinTitleOf(std::string_view document);

// `title` as a menu shows it: blank runs made one space, control and format
// characters (bidirectional overrides among them) removed, trimmed, and cut
// to kMaxSkinTitleChars. Empty when nothing is left.
QString CleanSkinTitle(const std::string& title);

// The name of the skin file at `path` in the menu: its clean title, else
// the file name without its extension.
QString SkinMenuName(const std::string& path);

// The menu names of the skin files `paths`, in their order. A name that
// two or more of them share is followed by the name of each one's folder
// in parentheses ("Night (night)", "Night (night-2)"); the entries' tooltips
// tell the rest apart.
std::vector<QString> SkinMenuNames(const std::vector<std::string>& paths);

}  // namespace kesto
