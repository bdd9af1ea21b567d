#pragma once
// A part of the refresh that keeps failing the same way (a probe that cannot
// read the counters) would tell the user once a second, each time in a new
// modal box over the last. Each part's last failure is kept here: the same
// failure again is not news until the part has worked once in between.
#include <map>
#include <string>

namespace kesto {

class RepeatedFailure {
 public:
  // Records `what` as the part's failure; true when it is to be told: the
  // first failure since the part last worked, or another one than the last.
  bool IsNews(const std::string& part, const std::string& what) {
    auto [entry, added] = last_.try_emplace(part, what);
    if (added) return true;
    if (entry->second == what) return false;
    entry->second = what;
    return true;
  }
  // The part worked: its next failure is told again.
  void Worked(const std::string& part) { last_.erase(part); }

 private:
  std::map<std::string, std::string> last_;
};

}  // namespace kesto
