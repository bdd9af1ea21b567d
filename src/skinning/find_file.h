#pragma once
// TFindFile: a recursive file search with name masks and an optional file-time
// filter, reporting every match through OnFind. The skin menu finds its skins
// with it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kesto {

enum class TTimeFunc { tmNone, tmOlder, tmNewer };
enum class TTimeKind { tmCreate, tmLastWrite, tmLastAccess };

// Does `name` match `mask` ("*.xml", "A?C.*")? Letter case is ignored.
bool MatchesMask(const std::string& name, const std::string& mask);

class TFindFile {
 public:
  using Clock = std::chrono::system_clock;
  // FileName, Path (the folder, ending in '/'), the entry, and Cancel (in/out).
  using TOnFindEvent = std::function<void(const std::string& FileName, const std::string& Path,
                                          const std::filesystem::directory_entry& Search, bool& Cancel)>;

  TFindFile();

  std::string FolderName = "/";
  std::vector<std::string> FileMask;  // empty: every file
  bool IsFindSub = true;
  TTimeFunc CheckTimeIs = TTimeFunc::tmNone;
  TTimeKind CheckTimeKind = TTimeKind::tmLastWrite;
  Clock::time_point CheckedTime;  // the time of construction
  TOnFindEvent OnFind;
  // Lets pending GUI events run before every entry, so a long search never
  // freezes the window; replaceable by tests.
  std::function<void()> ProcessMessages;

  // Runs a search; the number of files reported, or -1 when FolderName is empty.
  int Execute();

 private:
  void SearchFolder(std::string folder);
  bool PassesTimeFilter(const std::filesystem::directory_entry& entry) const;

  int count_ = 0;
  bool cancel_ = false;
  // Folders already searched (device, inode): a link back up the tree must
  // not make the search go round for ever.
  std::set<std::pair<unsigned long, unsigned long>> visited_;
};

}  // namespace kesto
