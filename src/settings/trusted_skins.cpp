/*
 * Keeps the trusted skins as (path, SHA-256) pairs and stores them as one settings value.
 * ParseTrustedSkins splits the value at ';', and ParseEntry checks each "path|hash" piece, undoing
 * the %XX escapes that EscapePath wrote. FormatTrustedSkins writes the list back; AddTrustedSkin
 * and IsTrustedSkin edit and query the vector in between. SkinFileHash gives the hash to compare
 * with a stored one. The vector runs oldest first, and appending in AddTrustedSkin keeps that
 * order.
 */
#include "settings/trusted_skins.h"

#include <QCryptographicHash>

#include <algorithm>

#include "settings/profile_file.h"
#include "settings/regular_file.h"

namespace kesto {
namespace {

constexpr std::size_t kHashLength = 64;
constexpr char kEntrySeparator = ';';
constexpr char kHashSeparator = '|';
constexpr const char* kHexDigits = "0123456789ABCDEF";

bool NeedsEscape(unsigned char c) {
  // Bytes from 0x80 up are not escaped, so UTF-8 paths stay readable.
  return c <= 0x20 || c == 0x7f || c == '%' || c == kHashSeparator || c == kEntrySeparator || c == '"' || c == '\'';
}

std::string EscapePath(std::string_view path) {
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      // A space (0x20) becomes "%20": the high nibble first, then the low one.
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> UnescapePath(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two more characters, so a trailing "%4" rejects the whole entry rather than
    // giving a partial path.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // Both digit cases are read, so "%3b" and "%3B" give the same byte.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

bool IsHash(std::string_view text) {
  // Only lower-case digits pass, the form SkinFileHash writes.
  return text.size() == kHashLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<TrustedSkin> ParseEntry(std::string_view entry) {
  const auto bar = entry.find(kHashSeparator);
  // The first '|' is the separator, since escaped paths hold none; an entry with an empty path is
  // dropped.
  if (bar == std::string_view::npos || bar == 0) return std::nullopt;
  const std::string_view hash = entry.substr(bar + 1);
  if (!IsHash(hash)) return std::nullopt;
  std::optional<std::string> path = UnescapePath(entry.substr(0, bar));
  if (!path) return std::nullopt;
  return TrustedSkin{std::move(*path), std::string(hash)};
}

}  // namespace

std::vector<TrustedSkin> ParseTrustedSkins(std::string_view text) {
  std::vector<TrustedSkin> skins;
  while (!text.empty()) {
    const auto end = text.find(kEntrySeparator);
    // Empty pieces, from ";;" or a trailing ';', fail ParseEntry and are skipped.
    if (auto skin = ParseEntry(text.substr(0, end))) skins.push_back(std::move(*skin));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return skins;
}

std::string FormatTrustedSkins(const std::vector<TrustedSkin>& skins) {
  // Newest first until the value is full, then written back oldest first.
  std::vector<std::string> kept;
  std::size_t length = 0;
  for (std::size_t i = skins.size(); i-- > 0;) {
    std::string entry = EscapePath(skins[i].path) + kHashSeparator + skins[i].hash;
    // Each entry after the first adds one for its ';', so two 80-character entries take 161
    // characters.
    const std::size_t more = entry.size() + (kept.empty() ? 0 : 1);
    // Stops at the first entry that does not fit, even if an older, shorter one would.
    if (length + more > ProfileFile::kMaxValueLength) break;
    length += more;
    kept.push_back(std::move(entry));
  }
  std::reverse(kept.begin(), kept.end());
  std::string text;
  for (const std::string& entry : kept) {
    if (!text.empty()) text += kEntrySeparator;
    text += entry;
  }
  return text;
}

bool IsTrustedSkin(const std::vector<TrustedSkin>& skins, const TrustedSkin& skin) {
  return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

void AddTrustedSkin(std::vector<TrustedSkin>& skins, const TrustedSkin& skin) {
  // Matching on path alone drops the entry with the old hash, so a re-trusted edited skin appears
  // once, newest, with its new hash.
  std::erase_if(skins, [&](const TrustedSkin& old) { return old.path == skin.path; });
  skins.push_back(skin);
}

// Opened without blocking and only when it is a regular file: a FIFO put in
// the skin's place must not hang the window.
std::optional<std::string> SkinFileHash(const std::string& path) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const RegularFileRead read = ReadRegularFile(
      path, [&](const char* bytes, std::size_t size) { hash.addData(QByteArrayView(bytes, qsizetype(size))); });
  if (read != RegularFileRead::whole) return std::nullopt;
  // toHex writes lower-case digits, which IsHash accepts.
  return hash.result().toHex().toStdString();
}

}  // namespace kesto
