#pragma once
// What the settings fuzzers exercise, shared with the unit test that replays
// their corpora: the profile file read and rewritten, and the conversions of
// settings texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/profile_file.h"
#include "settings/settings_values.h"

namespace kesto::fuzz {

inline void Check(bool promise) {
  if (!promise) std::abort();
}

inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

inline std::string Without(std::string_view text, std::string_view banned) {
  std::string out;
  for (const char c : text)
    if (banned.find(c) == std::string_view::npos) out += c;
  return out;
}

// A section or key name the program could use: no line break, no character
// that would end the name early, no blanks around it.
inline std::string SectionFrom(std::string_view text) {
  return std::string(Trim(Without(text, std::string_view("]\r\n\0", 4))));
}
inline std::string KeyFrom(std::string_view text) {
  std::string key = std::string(Trim(Without(text, "=\r\n")));
  while (!key.empty() && key.front() == '[') key = std::string(Trim(std::string_view(key).substr(1)));
  return key;
}

// The lines of a text without their line ends (LF, CR LF, or a lone CR at the end).
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline constexpr std::string_view kOpsMarker = "@@OPS";

// The input is the file's bytes, then "@@OPS" and one operation per line:
// "W<section>|<key>|<value>" writes, anything else "<section>|<key>" reads.
// Every written key must read back as written (line breaks in a value become
// blanks, which keeps the line one line), reopening the file on disk; every
// line of the old file that was not a rewritten key is still there, in order.
inline void ProfileRoundTrip(const std::filesystem::path& file, std::string_view bytes) {
  const std::size_t marker = bytes.find(kOpsMarker);
  const std::string original(bytes.substr(0, marker));
  std::string_view ops =
      marker == std::string_view::npos ? std::string_view() : bytes.substr(marker + kOpsMarker.size());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(original.data(), static_cast<std::streamsize>(original.size()));
  }

  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> written;  // -> key, value
  std::map<std::string, std::string> sectionNames;  // lower-cased -> as first written
  std::vector<std::string> writtenKeys;
  {
    ProfileFile profile(file.string());
    for (int count = 0; !ops.empty() && count < 32; ++count) {
      const std::size_t end = ops.find('\n');
      std::string_view op = ops.substr(0, end);
      ops = end == std::string_view::npos ? std::string_view() : ops.substr(end + 1);
      const bool write = !op.empty() && op.front() == 'W';
      if (write) op.remove_prefix(1);
      std::vector<std::string_view> parts;
      for (std::size_t at = 0;;) {
        const std::size_t bar = op.find('|', at);
        parts.push_back(op.substr(at, bar == std::string_view::npos ? op.npos : bar - at));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
      }
      while (parts.size() < 3) parts.emplace_back();
      if (!write) {
        const std::string value = profile.ReadString(parts[0], parts[1], parts[2]);
        Check(value.size() <= ProfileFile::kMaxValueLength);
        continue;
      }
      const std::string section = SectionFrom(parts[0]);
      const std::string key = KeyFrom(parts[1]);
      const std::string value(parts[2].substr(0, ProfileFile::kMaxValueLength));
      profile.WriteString(section, key, value);
      std::string expected = value;
      for (char& c : expected)
        if (c == '\r' || c == '\n') c = ' ';
      written[{LowerAscii(section), LowerAscii(key)}] = {key, expected};
      sectionNames.emplace(LowerAscii(section), section);
      writtenKeys.push_back(LowerAscii(key));
    }
    const std::string text = profile.Text();
    profile.Close();
    if (!written.empty()) Check(ReadAll(file) == text);
  }

  const ProfileFile reread(file.string());
  for (const auto& [where, entry] : written) {
    const std::string value = reread.ReadString(sectionNames[where.first], entry.first, "\x01missing");
    Check(value == entry.second);
  }

  // Old lines are kept in order. Lines of the written keys are left out of the
  // comparison on both sides (which of them were rewritten depends on the
  // sections); every other new line is a header of a section that was added.
  const auto rewritten = [&writtenKeys](const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = LowerAscii(Trim(std::string_view(line).substr(0, eq)));
    for (const std::string& k : writtenKeys)
      if (k == key) return true;
    return false;
  };
  const std::vector<std::string> before = LinesOf(original);
  const std::vector<std::string> after = LinesOf(ReadAll(file));
  std::size_t at = 0;
  std::size_t added = 0;
  for (const std::string& line : before) {
    if (rewritten(line)) continue;
    while (at < after.size() && (after[at] != line || rewritten(after[at]))) {
      if (!rewritten(after[at])) {
        Check(after[at].size() >= 2 && after[at].front() == '[' && after[at].back() == ']');
        ++added;
      }
      ++at;
    }
    Check(at < after.size());
    ++at;
  }
  for (; at < after.size(); ++at) {
    if (rewritten(after[at])) continue;
    Check(after[at].size() >= 2 && after[at].front() == '[' && after[at].back() == ']');
    ++added;
  }
  Check(added <= sectionNames.size());
}

// Conversions between settings texts and values: what is read is written back
// the same way, and what is written reads back.
inline void SettingsValues(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  try {
    const std::int32_t value = IntFromText(text);
    Check(IntFromText(IntToText(value)) == value);
  } catch (const EConvertError&) {
  }

  try {
    const TColor color = ColorFromSettingText(text);
    Check(ColorFromSettingText(ColorToSettingText(color)) == color);
  } catch (const EConvertError&) {
  }

  if (size >= 4) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, data, 4);
    const std::string written = ColorToSettingText(static_cast<TColor>(raw));
    Check(!written.empty());
    Check(ColorFromSettingText(written) == static_cast<TColor>(raw));
  }

  const ShortCut read = TextToShortCut(text);
  if (read != 0) {
    const std::string written = ShortCutToText(read);
    Check(!written.empty());
    Check(TextToShortCut(written) == read);
  }

  if (size >= 2) {
    const auto shortCut = static_cast<ShortCut>(data[0] | (data[1] << 8));
    const std::string written = ShortCutToText(shortCut);
    if (!written.empty()) {
      const ShortCut back = TextToShortCut(written);
      const ShortCut modifiers = scShift | scCtrl | scAlt;
      Check((back & modifiers) == (shortCut & modifiers));
      Check(KeyName(static_cast<std::uint8_t>(back & 0xFF)) == KeyName(static_cast<std::uint8_t>(shortCut & 0xFF)));
    }
  }
}

}  // namespace kesto::fuzz
