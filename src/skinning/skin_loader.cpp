#include "skinning/skin_loader.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "skinning/data_source.h"
#include "skinning/line_graph.h"
#include "skinning/meter_image.h"
#include "skinning/plain_text.h"
#include "skinning/progress_bar.h"
#include "skinning/skin_pictures.h"
#include "skinning/skin_schema.h"
#include "text/text_util.h"

namespace kesto {
namespace {

// The tooltips of the skins that come with the program, which speak the
// interface's language; a skin's own words stay as its author wrote them.
constexpr const char* kShippedToolTips[] = {
    QT_TRANSLATE_NOOP("kesto::SkinToolTips", "Exit"),
    QT_TRANSLATE_NOOP("kesto::SkinToolTips", "Hide"),
    QT_TRANSLATE_NOOP("kesto::SkinToolTips", "Free memory"),
    QT_TRANSLATE_NOOP("kesto::SkinToolTips", "Set the clock"),
    QT_TRANSLATE_NOOP("kesto::SkinToolTips", "Settings"),
    QT_TRANSLATE_NOOP("kesto::SkinToolTips", "TCP connections"),
};

std::string ToolTipText(const std::string& tooltip) {
  for (const char* shipped : kShippedToolTips)
    if (tooltip == shipped) return QCoreApplication::translate("kesto::SkinToolTips", shipped).toStdString();
  return tooltip;
}

// The attributes the skin table gives `element`, in the scanner's order (by
// name, the later-written first of equal names), so the first-written of a
// repeated name is applied last. Names the table lacks are passed over, as
// the skin check reports them: what the loader uses, the check knows.
template <typename Apply>
void WalkAttributes(const SkinElement& element, const TAttrList& attributes, Apply apply) {
  for (std::size_t i = 0; i < attributes.Count(); ++i) {
    const std::string name = ToLowerAscii(attributes.Name(i));
    if (FindSkinAttribute(element, name) != nullptr) apply(name, attributes.Value(i));
  }
}

// The size between two edges of a skin: right - left taken without overflow
// (both are any 32-bit numbers), nothing when the far edge comes first. The
// budget refuses what is too large before it becomes a widget's int size.
std::int64_t Extent(std::int32_t from, std::int32_t to) { return std::max<std::int64_t>(std::int64_t{to} - from, 0); }

// A new control of the skin, drawn on the window's background with the others.
template <typename Control>
Control* NewControl(const TSkinTarget& target) {
  auto* control = new Control(target.window);
  control->SetCanvas(target.formRgn);
  return control;
}

}  // namespace

std::string SkinTextToUtf8(const std::string& encoding, const std::string& source) {
  const std::string name = ToLowerAscii(encoding);
  if (name.empty() || name == "utf-8" || name == "utf8") return source;
  QStringDecoder decoder(QByteArray::fromStdString(encoding));
  if (!decoder.isValid()) return source;  // an encoding we do not know: the bytes as they are
  const QString text = decoder.decode(QByteArray::fromStdString(source));
  return text.toStdString();
}

TColor ColorFromText(const std::string& text) {
  if (text.size() < 6) return clFuchsia;
  // Said in the skin's own terms: the number the digits become is no
  // business of the skin's maker ("#FF00FF" is a common slip).
  for (const char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      throw ESkinError(QCoreApplication::translate("kesto::SkinLoader",
                                                   "'%1' is not a colour: a colour is six "
                                                   "hexadecimal digits RRGGBB, without '#'")
                           .arg(QString::fromStdString(text))
                           .toStdString());
  std::string swapped = text;
  std::swap(swapped[0], swapped[4]);
  std::swap(swapped[1], swapped[5]);
  const std::string number = "$00" + swapped;
  return static_cast<TColor>(SkinInteger(number));
}

TScratchSkin::TScratchSkin(std::int64_t totalMemory)
    : window(nullptr, Qt::FramelessWindowHint), background(new TFormRgn(&window)), totalMemoryMB(totalMemory) {}

TScratchSkin::~TScratchSkin() { ClearSkinWidgets(widgets); }

TSkinTarget TScratchSkin::Target() {
  TSkinTarget target;
  target.window = &window;
  target.formRgn = background;
  target.widgets = &widgets;
  target.glyphList = &glyphs;
  target.info = &info;
  target.totalMemoryMB = totalMemoryMB;
  target.warning = [](const std::string&) {};
  target.sensorShown = [this](const SensorName& name) {
    auto place = std::find(sensors.begin(), sensors.end(), name);
    if (place == sensors.end()) place = sensors.insert(sensors.end(), name);
    return kSensorCode + static_cast<std::int32_t>(place - sensors.begin());
  };
  return target;
}

TSkinLoader::TSkinLoader(TSkinTarget target) : target_(std::move(target)) {
  scanner_.SetNormalize(true);
  scanner_.OnStartTag = [this](TXmlScanner&, const std::string& name, const TAttrList& attributes) {
    XMLScannerEmptyTag(name, attributes);
  };
  scanner_.OnEmptyTag = scanner_.OnStartTag;
  scanner_.OnTranslateEncoding = [](TXmlScanner&, const std::string& encoding, const std::string& source) {
    return SkinTextToUtf8(encoding, source);
  };
}

void TSkinLoader::Read(const std::string& path) {
  path_ = path;
  folder_ = std::make_unique<TSkinFolder>(path);
  budget_ = TSkinBudget{};
  const QByteArray text = ReadSkinFile(path);
  scanner_.LoadFromBuffer(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  scanner_.Execute();
}

QImage TSkinLoader::Bitmap(const std::string& name) { return LoadSkinBitmap(*folder_, name, &budget_); }

void TSkinLoader::Warn(const std::string& element, const std::string& what) {
  const std::string message = path_ + ": <" + element + "> skipped: " + what;
  if (target_.warning)
    target_.warning(message);
  else
    std::fprintf(stderr, "kestomon: %s\n", message.c_str());
}

void TSkinLoader::XMLScannerEmptyTag(const std::string& tagName, const TAttrList& attributes) {
  const SkinElement* element = FindSkinElement(ToLowerAscii(tagName));
  if (element == nullptr) return;
  const std::string_view name = element->name;
  if (name == "window")
    Window(*element, attributes);
  else if (name == "graph")
    Graph(*element, attributes);
  else if (name == "meter")
    Meter(*element, attributes);
  else if (name == "button")
    Button(*element, attributes);
  else if (name == "skin")
    Skin(*element, attributes);
}

void TSkinLoader::Window(const SkinElement& element, const TAttrList& attributes) {
  TFormRgn& background = *target_.formRgn;
  std::string backgroundPath;
  WalkAttributes(element, attributes, [&](const std::string& name, const std::string& value) {
    if (name == "background") {
      const QImage picture = LoadSkinPicture(*folder_, value, &budget_);
      // The window is as large as its picture, and shows it once more.
      budget_.Take("<window>", picture.width(), picture.height());
      backgroundPath = folder_->PathOf(value);
      background.SetPicture(picture);
      target_.window->resize(picture.size());
      background.setGeometry(0, 0, picture.width(), picture.height());
    } else if (name == "transparentcolor") {
      background.SetTransparentColor(ColorFromText(value));
    }
  });
  background.BuildRegion();
  // A shape with nothing in it is no mask at all to the window system: the
  // window would show whole, key colour and all, as an opaque rectangle.
  if (!backgroundPath.empty() && background.Region() && background.Region()->isEmpty())
    throw ESkinError(QCoreApplication::translate("kesto::SkinLoader", "The background %1 is all transparent colour")
                         .arg(QString::fromStdString(backgroundPath))
                         .toStdString());
  background.ApplyRegion();
}

void TSkinLoader::Graph(const SkinElement& element, const TAttrList& attributes) {
  std::optional<std::int32_t> source;
  std::int32_t maximum = 100;
  std::optional<SkinGraphType> kind;
  std::optional<std::int32_t> left, top, right, bottom;
  std::string barImage;
  TProgressDirection direction = TProgressDirection::pdLeftToRight;
  std::optional<TColor> background, transparent, grid, line;
  std::int32_t gridSize = 16;

  WalkAttributes(element, attributes, [&](const std::string& name, const std::string& value) {
    if (name == "data") {
      // The mail count and the total memory have no gauge or graph.
      const auto word = ParseDataWord(value);
      if (word && GaugeCanShow(*word)) {
        source = SourceCode(*word);
        // A gauge or graph of a speed needs the speeds measured as much as a
        // meter does: without one it would stay at 0.
        const auto code = word->classic;
        if (code && (*code == dsNetIn || *code == dsNetOut) && target_.netSpeedShown) target_.netSpeedShown();
        const bool memory = word->classic && (*word->classic == dsMemFree || *word->classic == dsMemUsage);
        maximum = memory ? static_cast<std::int32_t>(target_.totalMemoryMB) : 100;
      }
    } else if (name == "type") {
      if (const auto word = SkinGraphTypeFromWord(ToLowerAscii(value))) kind = *word;
    } else if (name == "left") {
      left = SkinInteger(value);
    } else if (name == "top") {
      top = SkinInteger(value);
    } else if (name == "right") {
      right = SkinInteger(value);
    } else if (name == "bottom") {
      bottom = SkinInteger(value);
    } else if (name == "barimage") {
      barImage = value;
    } else if (name == "direction") {
      if (const auto word = SkinBarDirectionFromWord(ToLowerAscii(value))) direction = *word;
    } else if (name == "backgroundcolor") {
      background = ColorFromText(value);
    } else if (name == "transparentcolor") {
      transparent = ColorFromText(value);
    } else if (name == "gridcolor") {
      grid = ColorFromText(value);
    } else if (name == "linecolor") {
      line = ColorFromText(value);
    } else if (name == "gridsize") {
      gridSize = SkinInteger(value);
    }
  });

  if (!source) return Warn("graph", "no data source it can show");
  if (!kind) return Warn("graph", "no type (line, area or bar)");
  if (!left || !top) return Warn("graph", "no left and top");

  if (*kind == SkinGraphType::bar) {
    // A gauge without a picture keeps its own 200 x 20.
    budget_.Take("<graph>", 200, 20);
    auto* bar = NewControl<TALProgressBar>(target_);
    target_.widgets->Bars.push_back(bar);
    bar->move(ClampSkinPosition(*left), ClampSkinPosition(*top));
    bar->Tag = *source;
    bar->SetMax(maximum);
    bar->SetTransParent(true);
    const TColor key = transparent.value_or(clFuchsia);
    bar->SetBackgroundColor(background.value_or(key));
    bar->SetTransParentColor(key);
    bar->SetShowBorder(false);
    bar->SetShowPosText(false);
    if (!barImage.empty()) {
      const QImage picture = Bitmap(barImage);
      // The gauge takes its picture's size, and draws it twice more.
      budget_.Take("<graph>", picture.width(), picture.height());
      bar->SetBarBitmap(picture);
      bar->resize(picture.size());
    }
    bar->SetDirection(direction);
    bar->show();
    return;
  }

  if (!right || !bottom) return Warn("graph", "no right and bottom");
  // The graph's picture is allocated with the graph: its size is paid for first.
  const std::int64_t width = Extent(*left, *right), height = Extent(*top, *bottom);
  budget_.Take("<graph>", width, height);
  auto* graph = NewControl<TLineGraph>(target_);
  target_.widgets->Graphs.push_back(graph);
  graph->setGeometry(ClampSkinPosition(*left), ClampSkinPosition(*top), int(width), int(height));
  graph->Tag = *source;
  graph->SetGridsize(gridSize);
  graph->Linecolor = line.value_or(RGBColor(0, 255, 0));
  graph->VisibleLine = TVisibleLines{false, grid.has_value()};
  if (grid) graph->Gridcolor = *grid;
  if (background) {
    graph->Color = *background;
    graph->SetTransParent(false);
  } else {
    // The first dark colour that neither the grid nor the line uses becomes
    // the key, so only grid and line show over the window.
    TColor key = 0;
    for (TColor candidate = 0; candidate <= 5; ++candidate)
      if ((!grid || candidate != *grid) && candidate != graph->Linecolor) {
        key = candidate;
        break;
      }
    graph->Color = key;
    graph->SetTransParent(true);
    graph->SetTransparentColor(key);
  }
  graph->Style = *kind == SkinGraphType::area ? TStyle::area : TStyle::line;
  graph->SetActive(false);
  graph->show();
}

std::int32_t TSkinLoader::SourceCode(const TDataWord& word) {
  if (word.classic) return *word.classic;
  return target_.sensorShown ? target_.sensorShown(*word.sensor) : kSensorCode;
}

void TSkinLoader::BuildGlyphList() {
  const QImage one = Bitmap("1.bmp");
  auto list = std::make_unique<TGlyphList>(one.width(), one.height());
  for (char digit = '0'; digit <= '9'; ++digit) list->Add(Bitmap(std::string(1, digit) + ".bmp"));
  if (folder_->Exists("dot.bmp")) {
    list->Add(Bitmap("dot.bmp"));
    list->HasDecimalPoint = true;
  }
  *target_.glyphList = std::move(list);
}

void TSkinLoader::Meter(const SkinElement& element, const TAttrList& attributes) {
  if (!*target_.glyphList) BuildGlyphList();
  TGlyphList& glyphs = **target_.glyphList;

  std::optional<std::int32_t> source;
  std::int32_t left = 0, top = 0, right = 0, center = 0;
  TColor key = RGBColor(0, 0, 0);
  std::string format;
  std::string_view defaultFormat = "0";
  std::int32_t prefix = 0, suffix = 0;

  WalkAttributes(element, attributes, [&](const std::string& name, const std::string& value) {
    if (name == "data") {
      if (const auto word = ParseDataWord(value)) {
        source = SourceCode(*word);
        defaultFormat = DefaultMeterFormat(*word);
        const auto code = word->classic;
        if (code && (*code == dsNetIn || *code == dsNetOut) && target_.netSpeedShown) target_.netSpeedShown();
        if (code && *code == dsMail && target_.mailShown) target_.mailShown();
      }
    } else if (name == "left") {
      left = SkinInteger(value);
    } else if (name == "top") {
      top = SkinInteger(value);
    } else if (name == "right") {
      right = SkinInteger(value);
    } else if (name == "center") {
      center = SkinInteger(value);
    } else if (name == "transparentcolor") {
      key = ColorFromText(value);
    } else if (name == "prefix") {
      prefix = glyphs.Add(Bitmap(value));
    } else if (name == "suffix") {
      suffix = glyphs.Add(Bitmap(value));
    } else if (name == "format") {
      format = value;
    }
  });

  if (!source) return Warn("meter", "no data source");
  // A meter grows with its text, up to kMaxMeterCells cells: that much is
  // paid for now, so that no refresh can take more than the skin was allowed.
  budget_.Take("<meter>", std::min(kMaxMeterCells * glyphs.Width(), kMaxSkinSide), glyphs.Height());
  auto* meter = NewControl<TMeterImage>(target_);
  target_.widgets->Meters.push_back(meter);
  meter->hide();
  meter->Tag = *source;
  meter->setGeometry(ClampSkinPosition(left), ClampSkinPosition(top), 3 * glyphs.Width(), glyphs.Height());
  meter->SetTransparentColor(key);
  meter->SetTransparent(true);
  meter->RightEdge = ClampSkinPosition(right);
  meter->CenterX = ClampSkinPosition(center);
  meter->Face = QImage(std::max(1, glyphs.Width()), std::max(1, glyphs.Height()), QImage::Format_RGB32);
  meter->Face.fill(QColor(RedOf(key), GreenOf(key), BlueOf(key)));
  meter->PrefixGlyph = prefix;
  meter->SuffixGlyph = suffix;
  meter->NumberFormat = !format.empty() ? format : std::string(defaultFormat);
}

void TSkinLoader::Button(const SkinElement& element, const TAttrList& attributes) {
  TColor key = clFuchsia;
  std::string up, over, down, action, tooltip;
  std::optional<std::int32_t> left, top, right, bottom;
  WalkAttributes(element, attributes, [&](const std::string& name, const std::string& value) {
    if (name == "up")
      up = value;
    else if (name == "over")
      over = value;
    else if (name == "down")
      down = value;
    else if (name == "action")
      action = value;
    else if (name == "left")
      left = SkinInteger(value);
    else if (name == "top")
      top = SkinInteger(value);
    else if (name == "right")
      right = SkinInteger(value);
    else if (name == "bottom")
      bottom = SkinInteger(value);
    else if (name == "transparentcolor")
      key = ColorFromText(value);
    else if (name == "tooltip")
      tooltip = value;
  });
  if (!left || !top || !right || !bottom) return Warn("button", "no left, top, right and bottom");
  const std::int64_t width = Extent(*left, *right), height = Extent(*top, *bottom);
  budget_.Take("<button>", width, height);

  auto* button = NewControl<TBtnImage>(target_);
  target_.widgets->Buttons.push_back(button);
  button->SetTransparent(true);
  button->SetTransparentColor(key);
  button->setToolTip(PlainToolTip(ToolTipText(tooltip)));
  // A button has no pop-up menu of its own, and its right click must not
  // reach the window's either.
  button->setContextMenuPolicy(Qt::PreventContextMenu);
  if (!up.empty()) button->UpPicture = Bitmap(up);
  if (!down.empty()) button->DownPicture = Bitmap(down);
  if (!over.empty()) button->OverPicture = Bitmap(over);
  button->ShowUp();
  button->setGeometry(ClampSkinPosition(*left), ClampSkinPosition(*top), int(width), int(height));
  button->Action = action;
  // The button outlives this loader: it keeps the handler itself.
  button->OnAction = [handler = target_.buttonAction](TBtnImage&, const std::string& command) {
    if (handler) handler(command);
  };
  button->show();
}

void TSkinLoader::Skin(const SkinElement& element, const TAttrList& attributes) {
  TSkinInfo& info = *target_.info;
  WalkAttributes(element, attributes, [&](const std::string& name, const std::string& value) {
    if (name == "title")
      info.Title = value;
    else if (name == "author")
      info.Author = value;
    else if (name == "version")
      info.Version = value;
    else if (name == "url")
      info.Url = value;
    else if (name == "email")
      info.EMail = value;
  });
}

}  // namespace kesto
