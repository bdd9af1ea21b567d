#include "cli/skin_check.h"

#include <QCoreApplication>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "skinning/data_source.h"
#include "skinning/format_float.h"
#include "skinning/skin_file.h"
#include "skinning/skin_limits.h"
#include "skinning/skin_loader.h"
#include "skinning/skin_pictures.h"
#include "skinning/skin_schema.h"
#include "text/text_util.h"
#include "xml/xml_scanner.h"

namespace kesto::cli {
namespace {

std::string Quoted(const std::string& name, const std::string& value) { return name + "=\"" + value + "\""; }

std::string Size(const QSize& size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

// One element's attributes after the checks of their form: the value that
// takes effect for each name (the first written), the integers that are
// numbers, and the pictures that could be read.
struct Element {
  std::string name;
  const SkinElement* grammar = nullptr;  // its entry in the skin table
  int line = 0;
  std::map<std::string, std::string> values;
  std::map<std::string, std::int32_t> integers;
  std::map<std::string, QSize> pictures;
  std::set<std::string> broken;  // given, but unusable

  bool Has(const std::string& key) const { return values.count(key) != 0; }
  std::optional<std::int32_t> Int(const std::string& key) const {
    const auto it = integers.find(key);
    return it == integers.end() ? std::nullopt : std::optional(it->second);
  }
};

// A widget's place, checked against the background at the end.
struct Placed {
  int line;
  std::string element;
  QRect rect;
};

class SkinChecker {
 public:
  explicit SkinChecker(std::string path) : path_(std::move(path)), folder_(path_) {}

  std::vector<SkinProblem> Run() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) {
      Report(0, QCoreApplication::translate("kesto::SkinFile", "The file %1 cannot be opened")
                    .arg(QString::fromStdString(path_))
                    .toStdString());
      return problems_;
    }
    QByteArray text;
    try {
      text = ReadSkinFile(path_);
    } catch (const ESkinError& tooLarge) {
      Report(0, tooLarge.what());
      return problems_;
    }
    TXmlScanner scanner;
    scanner.SetNormalize(true);
    scanner.OnStartTag = [this](TXmlScanner& sender, const std::string& name, const TAttrList& attributes) {
      const TXmlParser& parser = sender.XmlParser();
      OnElement(name, attributes, LineAt(parser.Document(), parser.CurStart()));
    };
    scanner.OnEmptyTag = scanner.OnStartTag;
    scanner.OnTranslateEncoding = [](TXmlScanner&, const std::string& encoding, const std::string& source) {
      return SkinTextToUtf8(encoding, source);
    };
    scanner.LoadFromBuffer(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    scanner.Execute();
    CheckPlaces();
    return problems_;
  }

 private:
  // Lines are counted from the last position asked for: elements come in
  // document order, so the whole count stays linear in the file's size.
  int LineAt(std::string_view document, std::size_t offset) {
    offset = std::min(offset, document.size());
    if (offset < countedTo_) {
      countedTo_ = 0;
      line_ = 1;
    }
    line_ += static_cast<int>(std::count(document.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                                         document.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    countedTo_ = offset;
    return line_;
  }

  void Report(int line, std::string message) { problems_.push_back({line, std::move(message)}); }

  // Reports a refusal of the pictures or widgets since the budget had
  // refused `before` times: a skin beyond its pixel budget is told once, not
  // for every element after it.
  void ReportRefusal(int line, const std::string& message, int before) {
    const bool total = budget_.TotalRefusals() > before;
    if (total && budgetTold_) return;
    if (total) budgetTold_ = true;
    Report(line, message);
  }

  void OnElement(const std::string& tagName, const TAttrList& attributes, int line) {
    const std::string name = ToLowerAscii(tagName);
    const SkinElement* grammar = FindSkinElement(name);
    if (grammar == nullptr) {
      Report(line, "unknown element <" + tagName + ">");
      return;
    }
    Element element;
    element.name = name;
    element.grammar = grammar;
    element.line = line;
    for (const TAttr& attribute : attributes) {
      const std::string key = ToLowerAscii(attribute.Name);
      const SkinAttribute* known = FindSkinAttribute(*grammar, key);
      if (known == nullptr) {
        Report(line, "unknown attribute " + attribute.Name + " in <" + name + ">");
        continue;
      }
      CheckForm(element, key, known->kind, attribute.Value);
      // The list holds the later-written of equal names first, and the
      // gadget lets the first-written win: the last one seen here.
      element.values[key] = attribute.Value;
    }
    if (name == "window") Window(element);
    if (name == "graph") Graph(element);
    if (name == "meter") Meter(element);
    if (name == "button") Button(element);
  }

  // The form of one value: a number, a colour, a picture that can be read.
  void CheckForm(Element& element, const std::string& key, SkinValueKind kind, const std::string& value) {
    const std::string where = "<" + element.name + "> " + Quoted(key, value) + ": ";
    const int refusals = budget_.TotalRefusals();
    try {
      switch (kind) {
        case SkinValueKind::integer:
          element.integers[key] = SkinInteger(value);
          element.broken.erase(key);
          return;
        case SkinValueKind::colour:
          ColorFromText(value);
          if (value.size() != 6) Report(element.line, where + "a colour is six hexadecimal digits RRGGBB");
          return;
        case SkinValueKind::bitmap:
          element.pictures[key] = LoadSkinBitmap(folder_, value, &budget_).size();
          element.broken.erase(key);
          return;
        case SkinValueKind::picture:
          element.pictures[key] = LoadSkinPicture(folder_, value, &budget_).size();
          element.broken.erase(key);
          return;
        case SkinValueKind::text:
        case SkinValueKind::keyword:
        case SkinValueKind::data: return;
      }
    } catch (const ESkinError& error) {
      element.integers.erase(key);
      element.pictures.erase(key);
      element.broken.insert(key);
      ReportRefusal(element.line, where + error.what(), refusals);
    }
  }

  void UnknownWord(const Element& element, const std::string& key) {
    Report(element.line, "<" + element.name + "> unknown " + Quoted(key, element.values.at(key)));
  }

  // Every keyword given, in the table's order: its word must be one of the
  // table's, which are the words the loader acts on.
  void CheckWords(const Element& element) {
    for (const SkinAttribute& attribute : element.grammar->attributes) {
      const std::string key(attribute.name);
      if (!element.Has(key)) continue;
      const std::string& value = element.values.at(key);
      if ((attribute.kind == SkinValueKind::keyword && !FindSkinWord(attribute, ToLowerAscii(value))) ||
          (attribute.kind == SkinValueKind::data && !ParseDataWord(value)))
        UnknownWord(element, key);
    }
  }

  void Skipped(const Element& element, const std::string& what) {
    Report(element.line, "<" + element.name + "> skipped: " + what);
  }

  void Window(const Element& element) {
    const auto picture = element.pictures.find("background");
    if (picture != element.pictures.end() && Sized(element, picture->second.width(), picture->second.height()))
      background_ = picture->second;
  }

  void Graph(const Element& element) {
    CheckWords(element);
    std::optional<TDataWord> source;
    if (element.Has("data")) {
      const auto word = ParseDataWord(element.values.at("data"));
      if (word && GaugeCanShow(*word)) source = word;
    }
    std::optional<SkinGraphType> kind;
    if (element.Has("type")) kind = SkinGraphTypeFromWord(ToLowerAscii(element.values.at("type")));
    if (!source) return Skipped(element, "no data source it can show");
    if (!kind) return Skipped(element, "no type (line, area or bar)");
    if (!element.Has("left") || !element.Has("top")) return Skipped(element, "no left and top");
    const auto left = element.Int("left"), top = element.Int("top");
    if (*kind == SkinGraphType::bar) {
      if (!element.Has("barimage"))
        return Report(element.line, "<graph> a bar gauge without barimage is drawn as a 200 x 20 gradient bar");
      const auto bar = element.pictures.find("barimage");
      if (left && top && bar != element.pictures.end() && Sized(element, bar->second.width(), bar->second.height()))
        Place(element, QRect(QPoint(ClampSkinPosition(*left), ClampSkinPosition(*top)), bar->second));
      return;
    }
    if (!element.Has("right") || !element.Has("bottom")) return Skipped(element, "no right and bottom");
    const auto right = element.Int("right"), bottom = element.Int("bottom");
    if (!left || !top || !right || !bottom) return;
    if (*right <= *left || *bottom <= *top)
      return Report(element.line, "<graph> has no area: right must lie beyond left and bottom below top");
    PlaceArea(element, *left, *top, *right, *bottom);
  }

  void Meter(const Element& element) {
    if (!glyphsChecked_) CheckGlyphs(element.line);
    for (const char* key : {"prefix", "suffix"}) {
      const auto picture = element.pictures.find(key);
      if (picture != element.pictures.end() && cell_ && picture->second != *cell_)
        Report(element.line, "<meter> " + Quoted(key, element.values.at(key)) + ": the glyph is " +
                                 Size(picture->second) + ", not the " + Size(*cell_) + " of \"1.bmp\"");
    }
    CheckWords(element);
    if (!element.Has("data") || !ParseDataWord(element.values.at("data"))) return Skipped(element, "no data source");
    if (element.Has("format")) CheckFormat(element, element.values.at("format"));
    if (!cell_) return;
    // A meter's width follows its text; its first cell must show at least.
    const std::int32_t width = cell_->width();
    const auto at = [&element](const char* key) { return ClampSkinPosition(element.Int(key).value_or(0)); };
    std::int32_t x = at("left");
    if (at("right") > 0) x = at("right") - width;
    if (at("center") > 0) x = at("center") - width / 2;
    if (element.broken.count("left") || element.broken.count("right") || element.broken.count("center") ||
        element.broken.count("top"))
      return;
    if (!Sized(element, std::min(kMaxMeterCells * width, kMaxSkinSide), cell_->height())) return;
    Place(element, QRect(x, at("top"), width, cell_->height()));
  }

  // A meter draws digits and a point only: a format that writes anything
  // else (a thousands separator, a letter, a quoted text) stops the meters
  // at that one whenever the value brings it out.
  void CheckFormat(const Element& element, const std::string& format) {
    for (const double value : {0.0, 7.25, 1234.5678, 123456789.125}) {
      const std::string text = FormatFloat(format, value);
      const auto odd =
          std::find_if(text.begin(), text.end(), [](char c) { return !((c >= '0' && c <= '9') || c == '.'); });
      if (odd == text.end()) continue;
      char shown[64];
      std::snprintf(shown, sizeof shown, "%g", value);
      return Report(element.line, "<meter> " + Quoted("format", format) + ": " + shown + " is written \"" + text +
                                      "\", and no glyph stands for '" + std::string(1, *odd) +
                                      "': the meter stops there");
    }
  }

  void CheckGlyphs(int line) {
    glyphsChecked_ = true;
    const auto load = [&](const std::string& name) -> std::optional<QSize> {
      const int refusals = budget_.TotalRefusals();
      try {
        return LoadSkinBitmap(folder_, name, &budget_).size();
      } catch (const ESkinError& error) {
        ReportRefusal(line, "<meter> glyph \"" + name + "\": " + error.what(), refusals);
        return std::nullopt;
      }
    };
    cell_ = load("1.bmp");
    std::vector<std::string> names;
    for (char digit = '0'; digit <= '9'; ++digit)
      if (digit != '1') names.push_back(std::string(1, digit) + ".bmp");
    if (folder_.Exists("dot.bmp")) names.emplace_back("dot.bmp");
    for (const std::string& name : names) {
      const auto size = load(name);
      if (size && cell_ && *size != *cell_)
        Report(line,
               "<meter> glyph \"" + name + "\" is " + Size(*size) + ", not the " + Size(*cell_) + " of \"1.bmp\"");
    }
  }

  void Button(const Element& element) {
    for (const char* key : {"left", "top", "right", "bottom"})
      if (!element.Has(key)) return Skipped(element, "no left, top, right and bottom");
    const auto left = element.Int("left"), top = element.Int("top");
    const auto right = element.Int("right"), bottom = element.Int("bottom");
    if (!left || !top || !right || !bottom) return;
    if (*right <= *left || *bottom <= *top)
      return Report(element.line, "<button> has no area: right must lie beyond left and bottom below top");
    PlaceArea(element, *left, *top, *right, *bottom);
  }

  // Whether a widget of width x height fits a skin, as the gadget would
  // take it; reported when not. A skin over its pixel budget is told once.
  bool Sized(const Element& element, std::int64_t width, std::int64_t height) {
    const int refusals = budget_.TotalRefusals();
    try {
      budget_.Take("<" + element.name + ">", width, height);
      return true;
    } catch (const ESkinError& error) {
      ReportRefusal(element.line, error.what(), refusals);
      return false;
    }
  }

  // The widget between the edges, when its size fits.
  void PlaceArea(const Element& element, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const std::int64_t width = std::int64_t{right} - left, height = std::int64_t{bottom} - top;
    if (!Sized(element, width, height)) return;
    Place(element, QRect(ClampSkinPosition(left), ClampSkinPosition(top), int(width), int(height)));
  }

  void Place(const Element& element, const QRect& rect) { placed_.push_back({element.line, element.name, rect}); }

  // The window takes the size of the last background read, so every widget
  // is measured against that one.
  void CheckPlaces() {
    if (!background_) return;
    const QRect window(QPoint(0, 0), *background_);
    for (const Placed& p : placed_) {
      if (window.contains(p.rect)) continue;
      const QRect& r = p.rect;
      Report(p.line, "<" + p.element + "> (" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" +
                         std::to_string(r.right() + 1) + "," + std::to_string(r.bottom() + 1) + ") is not inside the " +
                         Size(*background_) + " background");
    }
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const SkinProblem& a, const SkinProblem& b) { return a.line < b.line; });
  }

  std::string path_;
  TSkinFolder folder_;
  TSkinBudget budget_;  // what the skin's pictures and widgets take, as in the gadget
  bool budgetTold_ = false;
  std::vector<SkinProblem> problems_;
  std::size_t countedTo_ = 0;
  int line_ = 1;
  bool glyphsChecked_ = false;
  std::optional<QSize> cell_;
  std::optional<QSize> background_;
  std::vector<Placed> placed_;
};

// The gadget's own loader over the same file: whatever it refuses or skips
// that the checks above did not see is reported too, without a line.
std::vector<SkinProblem> LoadLikeTheGadget(const std::string& path) {
  std::vector<SkinProblem> problems;
  TScratchSkin skin;
  skin.background->OnWarning = [&](const std::string& message) { problems.push_back({0, message}); };
  TSkinTarget target = skin.Target();
  target.warning = [&](const std::string& message) {
    // The loader names the file itself; the report adds it once.
    const std::string prefix = path + ": ";
    problems.push_back({0, message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message});
  };
  try {
    TSkinLoader(target).Read(path);
  } catch (const std::exception& error) {
    problems.push_back({0, error.what()});
  }
  return problems;
}

}  // namespace

std::vector<SkinProblem> CheckSkin(const std::string& path) {
  std::vector<SkinProblem> problems = SkinChecker(path).Run();
  if (problems.empty()) problems = LoadLikeTheGadget(path);
  return problems;
}

int PrintSkinCheck(const std::string& path, const std::string& realPath, std::ostream& out) {
  const std::vector<SkinProblem> problems = CheckSkin(realPath);
  for (const SkinProblem& problem : problems) {
    out << path << ':';
    if (problem.line > 0) out << problem.line << ':';
    out << ' ' << problem.message << '\n';
  }
  return problems.empty() ? 0 : 1;
}

}  // namespace kesto::cli
