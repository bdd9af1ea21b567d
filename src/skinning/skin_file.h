#pragma once
// Opening the files a skin names. Skins come from strangers: a picture name
// may climb out of the skin's folder ("../../.ssh/id_rsa"), be a symbolic
// link to anywhere, or be a FIFO or a device that blocks the first read for
// ever. A file is opened only when its real path lies inside the real folder
// of the skin file and it is a regular file, and it is opened without
// blocking, so nothing a skin names can hang the program.
#include <QByteArray>
#include <QFile>

#include <memory>
#include <string>

namespace kesto {

// The largest skin file read: skins are a few kilobytes of XML.
inline constexpr long long kMaxSkinFileBytes = 16LL << 20;

class TSkinFolder {
 public:
  // The folder of the skin file `skinPath`, however the path is written and
  // whatever the current folder.
  explicit TSkinFolder(const std::string& skinPath);

  // The path a skin's file name stands for, as messages show it: the skin's
  // folder as its path gives it, then the name (a leading '/' included, so
  // even an absolute name is looked for inside the folder).
  std::string PathOf(const std::string& name) const { return shown_ + name; }

  // Opens `name` for reading. Throws ESkinError naming the path: "The
  // file %s cannot be opened" (missing or unreadable), "... is outside the
  // skin's folder", "... is not a regular file" (a FIFO, device, folder and
  // the like), in the interface's language.
  std::unique_ptr<QFile> Open(const std::string& name) const;

  // Whether `name` is there (whatever it is: Open tells what is wrong with it).
  bool Exists(const std::string& name) const;

 private:
  std::string shown_;  // ends in '/'
  std::string real_;   // the folder's real path, ending in '/'; empty when it has none
};

// The skin file itself, read whole when it is a regular file of at most
// kMaxSkinFileBytes: anything else (missing, a FIFO, a folder) reads as an
// empty skin, as a missing one always has. Throws ESkinError "The file %s
// is too large" for a larger file.
QByteArray ReadSkinFile(const std::string& path);

// At most the first `maxBytes` of the skin file, under the same rules
// (anything but a regular file reads as nothing), whatever its size.
QByteArray ReadSkinFileStart(const std::string& path, long long maxBytes);

}  // namespace kesto
