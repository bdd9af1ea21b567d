#pragma once
// A /proc table read whole, again and again: the file stays open and is read
// from its start each time (the kernel makes the text afresh), and the buffer
// is reused, so a repeated read costs a few system calls and no allocation.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::proc {

class ProcTextFile {
 public:
  // At most `limit` bytes are read; a longer text is cut there, and the
  // parsers drop its unfinished last line.
  explicit ProcTextFile(std::string path, std::size_t limit = std::size_t{64} << 20);
  ~ProcTextFile();
  ProcTextFile(const ProcTextFile&) = delete;
  ProcTextFile& operator=(const ProcTextFile&) = delete;

  // The whole text from the start (valid until the next Read), or nullopt
  // when the file cannot be opened or read.
  std::optional<std::string_view> Read();
  // Reads at most `limit` bytes from the next Read on.
  void SetLimit(std::size_t limit);

 private:
  std::string path_;
  std::size_t limit_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace kesto::proc
