/*
 * Makes one picture the compositor reads from shared memory: an anonymous file sized to the
 * picture is mapped read-write here, handed to the compositor as an ARGB8888 wl_buffer, and
 * wrapped in a QImage over the same memory, so whatever is drawn into the image is what the
 * compositor shows. The compositor's release calls back into the buffer to clear its busy flag and
 * run OnRelease.
 */
#include "desktop/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "desktop/desktop_log.h"

namespace kesto::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, QSize size) {
  if (!shm || size.isEmpty()) return nullptr;
  // Four bytes a pixel with no padding: a 200 by 100 window has a stride of 800 and takes 80000
  // bytes.
  const int stride = size.width() * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height());
  // Anonymous memory the compositor maps through the descriptor; sealed
  // against shrinking, so that it can never read past the end of it.
  const int fd = memfd_create("kestomon-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    qCWarning(lcDesktop) << "no shared memory for the window:" << std::strerror(errno);
    return nullptr;
  }
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    qCWarning(lcDesktop) << "no shared memory for the window:" << std::strerror(errno);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ShmBuffer> buffer(new ShmBuffer());
  buffer->memory_ = memory;
  buffer->bytes_ = bytes;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  buffer->buffer_ = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride, WL_SHM_FORMAT_ARGB8888);
  // Under wl_shm the buffer keeps the pool's memory on the compositor's side after the pool is
  // gone, and the mapping here outlives the closed descriptor.
  wl_shm_pool_destroy(pool);
  close(fd);
  static constexpr wl_buffer_listener kListener{Release};
  wl_buffer_add_listener(buffer->buffer_, &kListener, buffer.get());
  buffer->image_ =
      QImage(static_cast<uchar*>(memory), size.width(), size.height(), stride, QImage::Format_ARGB32_Premultiplied);
  // A new picture starts clear and wholly stale, so its first showing copies the entire window
  // into it.
  buffer->image_.fill(Qt::transparent);
  buffer->stale = QRegion(buffer->image_.rect());
  return buffer;
}

ShmBuffer::~ShmBuffer() {
  // The image is dropped first so that it never refers to memory already unmapped.
  image_ = QImage();
  if (buffer_) wl_buffer_destroy(buffer_);
  if (memory_) munmap(memory_, bytes_);
}

void ShmBuffer::Release(void* data, wl_buffer*) {
  auto* buffer = static_cast<ShmBuffer*>(data);
  // The flag is cleared before OnRelease, so the callback may draw into this picture at once.
  buffer->busy_ = false;
  if (buffer->OnRelease) buffer->OnRelease();
}

}  // namespace kesto::wayland
