#pragma once
// Reads a skin file and builds the window from it: the background and its
// key colour, and every meter, bar gauge, line graph and button, in document
// order. Element and attribute names are compared without case; those the
// skin table (skin_schema.h) does not have are ignored. A bad picture or
// number, a file outside the skin's folder or not a regular file, or a size
// beyond the limits of skin_limits.h stops the read with its message; the
// widgets made before it stay.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "skinning/btn_image.h"
#include "skinning/data_source.h"
#include "skinning/form_rgn.h"
#include "skinning/glyph_list.h"
#include "skinning/skin_file.h"
#include "skinning/skin_limits.h"
#include "skinning/skin_update.h"
#include "xml/xml_scanner.h"

namespace kesto {

struct SkinElement;

// The loaded skin's information: its file and what its `skin` element says.
struct TSkinInfo {
  std::string SkinPath;
  std::string Title;
  std::string Url;
  std::string EMail;
  std::string Author;
  std::string Version;
};

// A failure that stops the read; the message is the one shown to the user.
class ESkinError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the loader builds into and tells: the main window's side.
struct TSkinTarget {
  QWidget* window = nullptr;    // the parent of every widget; resized by `window`
  TFormRgn* formRgn = nullptr;  // the background
  TSkinWidgets* widgets = nullptr;
  std::unique_ptr<TGlyphList>* glyphList = nullptr;
  TSkinInfo* info = nullptr;
  std::int64_t totalMemoryMB = 0;       // the maximum of memory gauges and graphs
  std::function<void()> netSpeedShown;  // a meter shows a network speed
  std::function<void()> mailShown;      // a meter shows the mail count
  // A widget shows this sensor: the code the widget keeps for it
  // (kSensorCode + its slot). Without it every sensor has slot 0.
  std::function<std::int32_t(const SensorName&)> sensorShown;
  std::function<void(const std::string& action)> buttonAction;  // a button was released
  // A skipped element; stderr when unset.
  std::function<void(const std::string& message)> warning;
};

// Skin texts are translated to UTF-8, the program's own text, from the
// encoding the document declares.
std::string SkinTextToUtf8(const std::string& encoding, const std::string& source);

// The colour of a skin's "RRGGBB" text as the platform value 0x00BBGGRR;
// a shorter text is magenta. Throws ESkinError for a non-hexadecimal digit.
TColor ColorFromText(const std::string& text);

// A window nobody sees, with everything a skin builds into it: for trying,
// checking and drawing a skin apart from the gadget's own window.
struct TScratchSkin {
  explicit TScratchSkin(std::int64_t totalMemoryMB = 0);
  ~TScratchSkin();  // frees the skin's widgets
  TScratchSkin(const TScratchSkin&) = delete;
  TScratchSkin& operator=(const TScratchSkin&) = delete;

  // What the loader builds into; skipped elements are dropped silently
  // unless the caller sets `warning`.
  TSkinTarget Target();

  QWidget window;
  TFormRgn* background;  // a child of `window`
  TSkinWidgets widgets;
  std::unique_ptr<TGlyphList> glyphs;
  TSkinInfo info;
  std::int64_t totalMemoryMB;
  std::vector<SensorName> sensors;  // the sensors the skin shows, by slot
};

class TSkinLoader {
 public:
  explicit TSkinLoader(TSkinTarget target);

  // Reads `path` to its end (an unreadable file, or one that is no regular
  // file, is an empty skin). Throws ESkinError.
  void Read(const std::string& path);

 private:
  void XMLScannerEmptyTag(const std::string& tagName, const TAttrList& attributes);
  void Window(const SkinElement& element, const TAttrList& attributes);
  void Graph(const SkinElement& element, const TAttrList& attributes);
  void Meter(const SkinElement& element, const TAttrList& attributes);
  void Button(const SkinElement& element, const TAttrList& attributes);
  void Skin(const SkinElement& element, const TAttrList& attributes);
  void BuildGlyphList();
  std::int32_t SourceCode(const TDataWord& word);
  void Warn(const std::string& element, const std::string& what);
  QImage Bitmap(const std::string& name);

  TSkinTarget target_;
  TXmlScanner scanner_;
  std::string path_;
  std::unique_ptr<TSkinFolder> folder_;
  TSkinBudget budget_;  // every picture and widget of this read
};

}  // namespace kesto
