#pragma once
// What the skin fuzzer exercises, shared with the unit test that replays its
// corpus: a whole skin folder made from one input, loaded into a window and
// drawn once.
//
// The input is the skin's XML, optionally followed by picture sections, each
// starting with the marker "@@PIC" and then four bytes: which file (an index
// into kPictureNames), width and height (1..16), and how to make it (a valid
// 24-bit bitmap with pixels from the payload, that bitmap with the payload
// XORed over its first bytes, or the payload as the whole file). The folder
// always starts with valid digits, background, bar and button pictures, so
// inputs reach the widgets and not only the "cannot open" message, and with
// the things a hostile skin folder holds (kHostileNames): a FIFO, links
// inside and out of the folder, a link to a device, a folder in place of a
// picture, and a valid picture and a FIFO just outside the folder that
// "../" names reach. Each input gets a folder of its own, removed however
// the input ends.
#include <QImage>
#include <QWidget>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "skinning/form_rgn.h"
#include "skinning/glyph_list.h"
#include "skinning/skin_loader.h"
#include "skinning/skin_update.h"

namespace kesto::fuzz {

inline constexpr std::string_view kPictureMarker = "@@PIC";
inline constexpr const char* kPictureNames[] = {
    "0.bmp",   "1.bmp",   "2.bmp",     "3.bmp",  "4.bmp",   "5.bmp",  "6.bmp",    "7.bmp",
    "8.bmp",   "9.bmp",   "dot.bmp",   "bg.bmp", "bar.bmp", "up.bmp", "down.bmp", "over.bmp",
    "pre.bmp", "suf.bmp", "sub/x.bmp", "bg.png", "bg.gif",  "noext",
};

// A bottom-up 24-bit Windows bitmap; pixels cycle through `pixels` (grey when empty).
inline std::string MakeBitmap(int width, int height, std::string_view pixels) {
  const int stride = (width * 3 + 3) & ~3;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * height);
  const std::uint32_t fileSize = 54 + imageSize;
  std::string out(fileSize, '\0');
  const auto put16 = [&out](std::size_t at, std::uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  std::size_t next = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x)
      out[54 + static_cast<std::size_t>(y * stride + x)] = pixels.empty() ? '\x80' : pixels[next++ % pixels.size()];
  return out;
}

// The pictures every iteration starts from.
inline const std::map<std::string, std::string>& BasePictures() {
  static const std::map<std::string, std::string> base = [] {
    std::map<std::string, std::string> pictures;
    for (char digit = '0'; digit <= '9'; ++digit)
      pictures[std::string(1, digit) + ".bmp"] = MakeBitmap(4, 6, std::string(1, static_cast<char>(digit * 7)));
    pictures["bg.bmp"] = MakeBitmap(8, 8, std::string("\xFF\x00\xFF\x10\x20\x30", 6));
    pictures["bar.bmp"] = MakeBitmap(6, 3, "\x40");
    pictures["up.bmp"] = MakeBitmap(5, 5, "\x20");
    return pictures;
  }();
  return base;
}

struct SkinInput {
  std::string xml;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};

inline SkinInput SplitSkinInput(std::string_view bytes) {
  SkinInput input;
  std::size_t at = bytes.find(kPictureMarker);
  input.xml = std::string(bytes.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t start = at + kPictureMarker.size();
    const std::size_t next = bytes.find(kPictureMarker, start);
    const std::string_view section = bytes.substr(start, next == std::string_view::npos ? bytes.npos : next - start);
    at = next;
    if (section.size() < 4) continue;
    const auto byte = [&section](std::size_t i) { return static_cast<unsigned char>(section[i]); };
    const std::string name = kPictureNames[byte(0) % std::size(kPictureNames)];
    const int width = 1 + byte(1) % 16;
    const int height = 1 + byte(2) % 16;
    const std::string_view payload = section.substr(4);
    std::string file;
    switch (byte(3) % 3) {
      case 0: file = MakeBitmap(width, height, payload); break;
      case 1:
        file = MakeBitmap(width, height, {});
        for (std::size_t i = 0; i < payload.size() && i < file.size(); ++i) file[i] ^= payload[i];
        break;
      default: file = std::string(payload); break;
    }
    input.files.emplace_back(name, std::move(file));
  }
  return input;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void Require(bool promise) {
  if (!promise) std::abort();
}

// The hostile entries of every skin folder, by the names a skin uses for
// them (the dictionary has them too). Pictures from the input never go to
// these names: writing into a FIFO would wait for a reader.
inline constexpr const char* kHostileNames[] = {
    "fifo.bmp",     // a FIFO: opening or reading it must not wait
    "link.bmp",     // a link to bg.bmp beside it: allowed
    "out.bmp",      // a link to ../outside.bmp
    "abs.bmp",      // an absolute link to the same
    "outfifo.bmp",  // a link to the FIFO outside
    "zero.bmp",     // a link to /dev/zero
    "dir.bmp",      // a folder
    "../outside.bmp", "../fifo", "/etc/hostname",
};

// One input's folder: `root`/case-XXXXXX, holding the skin folder "skin"
// with the base pictures and the hostile entries, and "outside.bmp" and the
// FIFO "fifo" beside it. Removed with everything in it when it goes, also
// when the input ends in an exception.
class SkinFolder {
 public:
  explicit SkinFolder(const std::filesystem::path& root) {
    std::string pattern = (root / "case-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr);
    top_ = pattern;
    skin_ = top_ / "skin";
    for (const auto& [name, picture] : BasePictures()) WriteBytes(skin_ / name, picture);
    WriteBytes(top_ / "outside.bmp", MakeBitmap(3, 2, "\x7F"));
    Require(::mkfifo((top_ / "fifo").c_str(), 0600) == 0);
    Require(::mkfifo((skin_ / "fifo.bmp").c_str(), 0600) == 0);
    std::filesystem::create_symlink("bg.bmp", skin_ / "link.bmp");
    std::filesystem::create_symlink("../outside.bmp", skin_ / "out.bmp");
    std::filesystem::create_symlink(top_ / "outside.bmp", skin_ / "abs.bmp");
    std::filesystem::create_symlink("../fifo", skin_ / "outfifo.bmp");
    std::filesystem::create_symlink("/dev/zero", skin_ / "zero.bmp");
    std::filesystem::create_directory(skin_ / "dir.bmp");
  }
  ~SkinFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(top_, ignored);
  }
  SkinFolder(const SkinFolder&) = delete;
  SkinFolder& operator=(const SkinFolder&) = delete;

  const std::filesystem::path& Skin() const { return skin_; }

 private:
  std::filesystem::path top_;
  std::filesystem::path skin_;
};

// Every message a skin may stop with is one of the loader's own.
inline bool KnownSkinMessage(const std::string& message) {
  // The English source texts: no translation is installed here.
  return message.rfind("The file ", 0) == 0 || message == "The bitmap image is not valid" ||
         message.rfind("Pictures of the extension .", 0) == 0 ||
         message.find("' is not an integer") != std::string::npos ||
         message.find("' is not a colour: ") != std::string::npos ||
         (message.rfind("The background ", 0) == 0 &&
          message.find(" is all transparent colour") != std::string::npos) ||
         message.find(", too large (a side may be at most ") != std::string::npos ||
         message.find(" takes the skin beyond its limit of ") != std::string::npos;
}

// Loads `bytes` as a skin from a fresh folder inside `root`, which is left
// as it was found.
inline void LoadSkinFrom(const std::filesystem::path& root, std::string_view bytes) {
  const SkinFolder folder(root);
  const SkinInput input = SplitSkinInput(bytes);
  WriteBytes(folder.Skin() / "skin.xml", input.xml);
  for (const auto& [name, file] : input.files) WriteBytes(folder.Skin() / name, file);

  {
    auto window = std::make_unique<QWidget>();
    TSkinTarget target;
    auto* formRgn = new TFormRgn(window.get());
    TSkinWidgets widgets;
    std::unique_ptr<TGlyphList> glyphs;
    TSkinInfo info;
    target.window = window.get();
    target.formRgn = formRgn;
    target.widgets = &widgets;
    target.glyphList = &glyphs;
    target.info = &info;
    target.totalMemoryMB = 2048;
    target.netSpeedShown = [] {};
    target.mailShown = [] {};
    target.buttonAction = [](const std::string&) {};
    target.warning = [](const std::string&) {};
    try {
      TSkinLoader(target).Read((folder.Skin() / "skin.xml").string());
    } catch (const ESkinError& error) {
      Require(KnownSkinMessage(error.what()));
    }
    for (const QWidget* meter : widgets.Meters) Require(meter->parentWidget() == window.get());
    for (const QWidget* bar : widgets.Bars) Require(bar->parentWidget() == window.get());

    // Draw what was built, as two refreshes would: the meters' formats and
    // the glyph sizes come from the input too.
    TSkinValues values;
    values.Kernel.CPUUsage = 37;
    values.Memory.PhysicalTotal = 2048LL * 1048576;
    values.Memory.PhysicalFree = 1234LL * 1048576 + 5;
    values.Memory.MemoryLoad = 40;
    values.Memory.SwapUsage = 12;
    values.NetInSpeed = 1234.5678;
    values.NetOutSpeed = 0.004;
    values.NetInPeak = 2000.0;
    values.MailCount = 12;
    for (int refresh = 0; refresh < 2; ++refresh) {
      try {
        UpdateMeters(widgets.Meters, glyphs.get(), values);
      } catch (const EMeterError&) {
        // the refresh cycle swallows these
      }
      UpdateBarsAndGraphs(widgets.Bars, widgets.Graphs, values);
      values.NetInSpeed = 1e12;
      values.Kernel.CPUUsage = 100;
      values.MailCount = -1;
    }
    // Painting is per pixel: a widget the size of a skin's absurd numbers
    // (Qt allows 16777215 pixels a side) is only slow to paint, not wrong.
    for (QWidget* widget : window->findChildren<QWidget*>())
      if (std::int64_t{widget->width()} * widget->height() <= (1 << 20)) (void)widget->grab();
    ClearSkinWidgets(widgets);
  }
}

}  // namespace kesto::fuzz
