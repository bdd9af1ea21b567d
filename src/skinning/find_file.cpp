/*
 * Searches a folder tree for files whose names match DOS-style masks and, optionally, whose file
 * time lies before or after a set moment. Execute resets the per-run state and calls SearchFolder,
 * which walks one folder, recurses into subfolders and hands each match to OnFind. MatchesMask,
 * MatchPart and MatchFromEnd decide the name test, and FileTime and PassesTimeFilter decide the
 * time test. A cancel from OnFind is kept in cancel_ and ends every level of the walk.
 */
#include "skinning/find_file.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace kesto {
namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::pair<std::string, std::string> SplitAtLastDot(const std::string& text) {
  const auto dot = text.rfind('.');
  if (dot == std::string::npos) return {text, ""};
  // "a.tar.gz" splits into "a.tar" and "gz"; a name without a dot gets an empty extension.
  return {text.substr(0, dot), text.substr(dot + 1)};
}

bool CharMatches(char maskChar, char nameChar) { return maskChar == '?' || maskChar == nameChar; }

// The part of a mask after a "*" is compared from the ends backwards; it
// succeeds at the next "*" or when the name runs out.
bool MatchFromEnd(const std::string& name, const std::string& mask) {
  auto n = name.rbegin();
  for (auto m = mask.rbegin(); m != mask.rend(); ++m, ++n) {
    if (*m == '*') return true;
    if (n == name.rend()) return true;
    if (!CharMatches(*m, *n)) return false;
  }
  return true;
}

bool MatchPart(const std::string& name, const std::string& mask) {
  std::size_t i = 0;
  for (std::size_t j = 0; j < mask.size(); ++j, ++i) {
    if (mask[j] == '*') {
      if (j + 1 == mask.size()) return true;  // a final "*" takes the rest
      return MatchFromEnd(name.substr(std::min(i, name.size())), mask.substr(j + 1));
    }
    if (i >= name.size()) return false;  // the name ran out before the mask
    if (!CharMatches(mask[j], name[i])) return false;
  }
  // The name must be used up as well, so "AB" does not match the mask "A".
  return i >= name.size();
}

// A file time of the entry, or nullopt when the system has none.
std::optional<TFindFile::Clock::time_point> FileTime(const std::filesystem::directory_entry& entry, TTimeKind kind) {
  struct statx info {};
  if (::statx(AT_FDCWD, entry.path().c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return std::nullopt;
  statx_timestamp stamp{};
  switch (kind) {
    case TTimeKind::tmCreate:
      // The birth time is used only when statx reported it in stx_mask.
      if (!(info.stx_mask & STATX_BTIME)) return std::nullopt;
      stamp = info.stx_btime;
      break;
    case TTimeKind::tmLastWrite: stamp = info.stx_mtime; break;
    case TTimeKind::tmLastAccess: stamp = info.stx_atime; break;
  }
  if (stamp.tv_sec == 0 && stamp.tv_nsec == 0) return std::nullopt;
  return TFindFile::Clock::time_point(std::chrono::duration_cast<TFindFile::Clock::duration>(
      std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}

}  // namespace

bool MatchesMask(const std::string& name, const std::string& mask) {
  const std::string upperMask = Upper(mask);
  const auto [nameBase, nameExt] = SplitAtLastDot(Upper(name));
  // A name whose only dot comes first, such as ".profile", has an empty base and matches no mask.
  if (nameBase.empty()) return false;
  if (upperMask == "*" || upperMask == "*.*") return true;
  const auto [maskBase, maskExt] = SplitAtLastDot(upperMask);
  if (maskBase.empty()) return false;
  // A mask without a dot has an empty extension part, which matches only names without one:
  // "READ*" takes "readme" but not "readme.txt".
  return MatchPart(nameBase, maskBase) && MatchPart(nameExt, maskExt);
}

TFindFile::TFindFile() : CheckedTime(Clock::now()), ProcessMessages([] { QCoreApplication::processEvents(); }) {}

int TFindFile::Execute() {
  if (FolderName.empty()) return -1;
  // Reset on each run, so one object can search again.
  count_ = 0;
  cancel_ = false;
  visited_.clear();
  SearchFolder(FolderName);
  return count_;
}

bool TFindFile::PassesTimeFilter(const std::filesystem::directory_entry& entry) const {
  if (CheckTimeIs == TTimeFunc::tmNone) return true;
  // A file without that time counts as the earliest time there is.
  const Clock::time_point time = FileTime(entry, CheckTimeKind).value_or(Clock::time_point{});
  return CheckTimeIs == TTimeFunc::tmOlder ? time < CheckedTime : time > CheckedTime;
}

void TFindFile::SearchFolder(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string path = folder + "/";

  struct stat self {};
  // stat follows links, so a linked folder is recorded under its target's device and inode.
  if (::stat(folder.c_str(), &self) != 0) return;
  if (!visited_.insert({static_cast<unsigned long>(self.st_dev), static_cast<unsigned long>(self.st_ino)}).second)
    return;

  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return;
    if (ProcessMessages) ProcessMessages();
    // Checked before each entry, so a cancel inside a nested folder also stops the folders above
    // it.
    if (cancel_) return;
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      // is_directory follows links, so linked folders are entered; names starting with '.' are
      // skipped.
      if (IsFindSub && !name.empty() && name.front() != '.') SearchFolder(path + name);
      continue;
    }
    if (!FileMask.empty() && std::none_of(FileMask.begin(), FileMask.end(),
                                          [&](const std::string& mask) { return MatchesMask(name, mask); }))
      continue;
    if (!PassesTimeFilter(entry)) continue;
    // Counted before OnFind runs, so the match that cancels is included in the result.
    ++count_;
    bool cancel = false;
    if (OnFind) OnFind(name, path, entry, cancel);
    cancel_ = cancel;
  }
}

}  // namespace kesto
