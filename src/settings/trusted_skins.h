#pragma once
// The skins the user lets start programs without asking: each one a skin
// file together with the SHA-256 of its bytes, so an edited skin, or another
// file put in its place, is not trusted any more.
//
// In the settings file the list is one value: entries "path|hash" separated
// by ';'. In the path, '%', '|', ';', quotes, blanks and control characters
// are written as "%XX", so neither separator can appear in it unescaped and
// the profile rules (trimming, quote removal, one line) leave the value alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct TrustedSkin {
  std::string path;
  std::string hash;  // 64 lower-case hex digits
  bool operator==(const TrustedSkin&) const = default;
};

// The entries of a stored value, oldest first; a damaged entry (a bad escape,
// a hash that is no SHA-256) is left out rather than guessed at.
std::vector<TrustedSkin> ParseTrustedSkins(std::string_view text);

// The value for the settings file. When the whole list would be longer than
// a profile value can be read back, the oldest entries are left out: they
// are asked about again, but the value is never cut in the middle.
std::string FormatTrustedSkins(const std::vector<TrustedSkin>& skins);

bool IsTrustedSkin(const std::vector<TrustedSkin>& skins, const TrustedSkin& skin);

// Adds the skin as the newest entry; an older entry of the same file goes.
void AddTrustedSkin(std::vector<TrustedSkin>& skins, const TrustedSkin& skin);

// The SHA-256 of the file's bytes in lower-case hex; nullopt when it cannot be read.
std::optional<std::string> SkinFileHash(const std::string& path);

}  // namespace kesto
