#pragma once
// ShmBuffer: one picture the compositor reads from shared memory, ARGB8888
// (premultiplied, which is QImage's ARGB32_Premultiplied in memory). It is
// busy from its attachment until the compositor releases it; the window
// draws only into a free one.
#include <QImage>
#include <QRegion>

#include <functional>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace kesto::wayland {

class ShmBuffer {
 public:
  // Null when the memory cannot be had (the reason goes to the log).
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, QSize size);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  QImage& Image() { return image_; }
  QSize Size() const { return image_.size(); }
  wl_buffer* Buffer() const { return buffer_; }
  bool Busy() const { return busy_; }
  void Attached() { busy_ = true; }

  // What changed in the window since this picture was last drawn: it is
  // brought up to date before it is shown again.
  QRegion stale;
  // Called when the compositor lets go of the picture.
  std::function<void()> OnRelease;

 private:
  ShmBuffer() = default;
  static void Release(void* data, wl_buffer* buffer);

  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  QImage image_;
  bool busy_ = false;
};

}  // namespace kesto::wayland
