#pragma once
// A private-profile (INI) file: sections of "key=value" lines.
//
// Reading follows the rules of the classic profile API: section and key names
// compare case-insensitively, the first matching section and key win, the value
// is trimmed of white space and one pair of enclosing quotes, and at most
// kMaxValueLength characters of it are returned. Writing replaces the value of
// the first matching key (or appends the key to its section, or the section to
// the file) and keeps every other line, comment and line end byte for byte.
//
// A ProfileFile is one opening of the file: it loads the file once, serves the
// reads from that copy, and gathers the writes; Close() replaces the file on
// disk atomically, so a crash leaves either the old or the new content (and at
// most one temporary "<file>.tmp" beside it, which the next write reuses).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

// Raised when the file cannot be written; the message is "<file> cannot be written".
class EWriteError : public std::runtime_error {
 public:
  explicit EWriteError(const std::string& fileName);
};

// Raised for a file that is there but cannot be read; the message is
// "The file <file> cannot be read".
class EReadError : public std::runtime_error {
 public:
  explicit EReadError(const std::string& fileName);
};

class ProfileFile {
 public:
  static constexpr std::size_t kMaxValueLength = 2047;

  explicit ProfileFile(std::string path);
  ~ProfileFile();  // discards writes not yet closed
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;

  const std::string& Path() const { return path_; }
  // False when the file exists but could not be read: the reads give the
  // defaults then, and Close() refuses to replace the file.
  bool Readable() const { return readable_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line from every section of that name, so that no
  // second copy of the key shows through on the next read.
  void DeleteKey(std::string_view section, std::string_view key);

  // Writes the gathered changes to disk (nothing when there are none).
  // Throws EWriteError when the file cannot be replaced, or could not be read.
  void Close();

  // The whole text as it would be written now (for tests and diagnostics).
  std::string Text() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n" or "" for a last line without one
  };
  struct Found {
    std::size_t sectionLine = npos;  // index of the header, npos when missing
    std::size_t keyLine = npos;      // index of the key line, npos when missing
    std::size_t insertAt = npos;     // where a missing key goes
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  Found Find(std::string_view section, std::string_view key) const;
  std::string NewLineEnd() const;

  std::string path_;
  std::vector<Line> lines_;
  bool readable_ = true;
  bool dirty_ = false;
};

}  // namespace kesto
