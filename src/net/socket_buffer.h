#pragma once
// One fixed-capacity chunk of a socket's send queue. Bytes are written at the
// end and taken from the front; a chunk emptied by Remove() starts over from
// its beginning, so a long-lived queue reuses its chunks instead of growing.
#include <cstddef>
#include <vector>

namespace kesto {

class TBuffer {
 public:
  // A non-positive size gives an Ethernet frame's worth (1514 bytes).
  explicit TBuffer(int size);

  int Size() const { return static_cast<int>(data_.size()); }
  // Appends as many of `len` bytes as still fit and returns that number.
  int Write(const char* data, int len);
  // The unread span; its length is 0 when nothing is left.
  const char* Peek(int& len) const;
  // Consumes min(len, unread) bytes.
  void Remove(int len);
  bool Empty() const { return rdCount_ >= wrCount_; }

 private:
  std::vector<char> data_;
  int wrCount_ = 0;
  int rdCount_ = 0;
};

}  // namespace kesto
