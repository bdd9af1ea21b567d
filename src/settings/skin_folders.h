#pragma once
// Where the gadget finds skins, whether it runs from its build tree (the
// folder "skin" beside the program) or from an install prefix
// (<prefix>/bin/kestomon with the skins in <prefix>/share/kestomon/skin),
// and the user's own skins in $XDG_DATA_HOME/kestomon/skin.
#include <string>
#include <vector>

namespace kesto {

// Every folder ends in '/'.
// The skins that come with the program: "skin" beside it when that folder
// exists, else "../share/kestomon/skin" from it when that exists, else
// "skin" beside it (where an older layout kept them).
std::string ShippedSkinFolder(const std::string& programFolder);
// $XDG_DATA_HOME/kestomon/skin/; ~/.local/share stands in for an unset or
// relative $XDG_DATA_HOME.
std::string UserSkinFolder();
// The shipped folder, then the user's: the folders the skin menu searches.
std::vector<std::string> SkinFolders(const std::string& programFolder);

// Every folder where the program looks for the skins it comes with and the
// user's own, in the order it looks: "skin" beside it, the installed
// "../share/kestomon/skin", the user's folder. Whether they exist or not.
std::vector<std::string> SkinSearchFolders(const std::string& programFolder);
// True when a skin file (*.xml) lies in `folder` or below it.
bool FolderHasSkin(const std::string& folder);
// What the program says when none of `searched` holds a skin: where it
// looked, in order, and what to do (`userFolder` is where one's own go).
std::string NoSkinMessage(const std::vector<std::string>& searched, const std::string& userFolder);

// The settings file keeps the skin as "skin\<folder>\<file>.xml" for a
// shipped skin (so that moving or reinstalling the program keeps it) and as
// a full path for any other. These turn that text into the file and back.
std::string SkinPathFromSetting(const std::string& setting, const std::string& programFolder);
std::string SkinSettingFromPath(const std::string& path, const std::string& programFolder);

}  // namespace kesto
