#include "settings/profile_file.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "settings/regular_file.h"
#include "text/text_util.h"

namespace kesto {
namespace {

// The file's bytes into `text`. A missing file is an empty one; false when
// the file is there but cannot be read whole (no permission, a folder or a
// FIFO in its place, an I/O error), which the caller must not take for empty.
bool ReadWholeFile(const std::string& path, std::string& text) {
  const RegularFileRead read =
      ReadRegularFile(path, [&](const char* bytes, std::size_t size) { text.append(bytes, size); });
  if (read != RegularFileRead::whole) text.clear();
  return read != RegularFileRead::failed;
}

// The section name of a header line ("[name]", blanks allowed around it), or
// nullopt-like empty view with ok=false when the line is no header.
bool SectionName(std::string_view line, std::string_view& name) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return false;
  const auto close = line.find(']');
  name = TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
  return true;
}

bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(line.substr(0, eq));
  value = line.substr(eq + 1);
  return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value that reading would change (outer blanks, an enclosing quote pair)
// is written inside one pair of quotes, which reading removes again.
std::string QuoteIfNeeded(std::string_view value) {
  const bool outerBlanks = TrimBlanks(value).size() != value.size();
  const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
  if (!outerBlanks && !quoted) return std::string(value);
  return '"' + std::string(value) + '"';
}

// Line breaks inside a value would split it into two lines of the file.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens the temporary file `temp` and takes its lock; -1 when it cannot.
//
// Writers take turns through an exclusive lock on the temporary file itself,
// held from before it is emptied until after it has been renamed into place;
// the kernel drops the lock of a writer that dies. A writer that waited may
// then hold the file the one before it has just renamed, which is the live
// settings file now: so it goes on only when the temporary name still leads
// to the very file it locked, and opens the name afresh otherwise.
int LockTemporaryFile(const std::string& temp) {
  constexpr int kAttempts = 100;  // each retry means another writer finished meanwhile
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // No following a link planted under that name, and no waiting for a
    // reader of a FIFO: both would be written through instead of replaced.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    int locked = 0;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    struct stat held {};
    if (locked != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return -1;
    }
    struct stat named {};
    if (::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) return fd;
    ::close(fd);
  }
  return -1;
}

// Replaces `path` by `data`: a temporary file beside it is written, flushed to
// disk and renamed over the old one, so readers see the old or the new file.
//
// The temporary file has one fixed name, "<file>.tmp", rather than a fresh
// one for every write: a writer killed halfway then leaves at most that one
// file behind, and the next write empties it, reuses it and renames it away.
// Fresh names would pile up one stray file for every write cut short.
bool ReplaceFileAtomically(const std::string& path, const std::string& data) {
  std::string target = path;
  if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved) != nullptr) target = resolved;

  // The file holds the mail password: only its owner reads it. An existing
  // file keeps a stricter mode (read-only, say) but loses any wider one.
  mode_t mode = 0600;
  if (struct stat st{}; ::stat(target.c_str(), &st) == 0) mode = st.st_mode & 0600;

  const std::string temp = target + ".tmp";
  const int fd = LockTemporaryFile(temp);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, 0) == 0 && WriteAll(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 &&
            ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());  // still ours: the lock is held until the close below
  if (ok) {
    if (const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  // Closed only now, as closing releases the lock; fsync has already reported
  // any error in writing the data.
  ::close(fd);
  return ok;
}

}  // namespace

EWriteError::EWriteError(const std::string& fileName)
    : std::runtime_error(QCoreApplication::translate("kesto::ProfileFile", "%1 cannot be written")
                             .arg(QString::fromStdString(fileName))
                             .toStdString()) {}
EReadError::EReadError(const std::string& fileName)
    : std::runtime_error(QCoreApplication::translate("kesto::ProfileFile", "The file %1 cannot be read")
                             .arg(QString::fromStdString(fileName))
                             .toStdString()) {}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::string text;
  readable_ = ReadWholeFile(path_, text);
  std::size_t start = 0;
  while (start < text.size()) {
    const auto nl = text.find('\n', start);
    Line line;
    if (nl == std::string::npos) {
      line.text = text.substr(start);
      start = text.size();
    } else {
      line.text = text.substr(start, nl - start);
      line.end = "\n";
      start = nl + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.end = line.end.empty() ? "\r" : "\r\n";
    }
    lines_.push_back(std::move(line));
  }
}

ProfileFile::~ProfileFile() = default;

ProfileFile::Found ProfileFile::Find(std::string_view section, std::string_view key) const {
  Found found;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i].text, name)) {
      if (found.sectionLine != npos) break;  // the end of our section
      if (EqualsNoCase(name, section)) {
        found.sectionLine = i;
        found.insertAt = i + 1;
      }
      continue;
    }
    if (found.sectionLine == npos) continue;
    std::string_view lineKey, value;
    if (KeyOf(lines_[i].text, lineKey, value)) {
      found.insertAt = i + 1;
      if (EqualsNoCase(lineKey, key)) {
        found.keyLine = i;
        return found;
      }
    }
  }
  return found;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const Found found = Find(section, key);
  std::string_view value = defaultValue;
  if (found.keyLine != npos) {
    std::string_view lineKey;
    KeyOf(lines_[found.keyLine].text, lineKey, value);
    value = TrimBlanks(value);
    if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back())
      value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxValueLength));
}

std::string ProfileFile::NewLineEnd() const {
  // A lone CR (kept from the end of a file) ends no line when the file is read
  // again, so it is no model for the lines we add.
  for (const Line& line : lines_)
    if (!line.end.empty() && line.end.back() == '\n') return line.end;
  return "\n";
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + QuoteIfNeeded(OneLine(value));
  const Found found = Find(section, key);
  const std::string end = NewLineEnd();
  dirty_ = true;
  if (found.keyLine != npos) {
    lines_[found.keyLine].text = text;
    return;
  }
  // The last line must end before another follows it; a lone CR there would
  // join the two into one line on the next read.
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
  if (!lines_.empty() && lines_.back().end == "\r") lines_.back().end = "\r\n";
  if (found.sectionLine == npos) {
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back({text, end});
    return;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found.insertAt), Line{text, end});
}

void ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size();) {
    std::string_view name, lineKey, value;
    if (SectionName(lines_[i].text, name)) {
      inSection = EqualsNoCase(name, section);
    } else if (inSection && KeyOf(lines_[i].text, lineKey, value) && EqualsNoCase(lineKey, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      dirty_ = true;
      continue;
    }
    ++i;
  }
}

std::string ProfileFile::Text() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + line.end;
  return out;
}

void ProfileFile::Close() {
  if (!dirty_) return;
  // What could not be read would be lost if replaced by what we have.
  if (!readable_) throw EWriteError(path_);
  if (!ReplaceFileAtomically(path_, Text())) throw EWriteError(path_);
  dirty_ = false;
}

}  // namespace kesto
