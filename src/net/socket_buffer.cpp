/*
 * A fixed byte chunk with separate write and read counts: Write appends after the written part,
 * while Peek and Remove consume from the read mark.
 */
#include "net/socket_buffer.h"

#include <algorithm>
#include <cstring>

namespace kesto {

TBuffer::TBuffer(int size) : data_(static_cast<std::size_t>(size > 0 ? size : 1514)) {}

int TBuffer::Write(const char* data, int len) {
  const int room = Size() - wrCount_;
  // A negative len writes nothing, and a len larger than the free room is cut down to that room.
  const int n = std::clamp(len, 0, room);
  if (n > 0) {
    std::memcpy(data_.data() + wrCount_, data, static_cast<std::size_t>(n));
    wrCount_ += n;
  }
  return n;
}

const char* TBuffer::Peek(int& len) const {
  len = wrCount_ - rdCount_;
  if (len <= 0) {
    len = 0;
    return nullptr;
  }
  return data_.data() + rdCount_;
}

void TBuffer::Remove(int len) {
  if (len <= 0) return;
  rdCount_ += std::min(len, wrCount_ - rdCount_);
  // Once everything written has been read, both counts go back to zero, so the whole capacity is
  // free for Write again.
  if (rdCount_ >= wrCount_) {
    rdCount_ = 0;
    wrCount_ = 0;
  }
}

}  // namespace kesto
