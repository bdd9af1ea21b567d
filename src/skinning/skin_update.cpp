#include "skinning/skin_update.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/raster.h"
#include "skinning/skin_limits.h"
#include "text/ui_language.h"

namespace kesto {
namespace {

bool IsResource(std::int32_t source) { return source == dsSys || source == dsUser || source == dsGdi; }

// A meter is never wider than a skin widget may be; what its text would
// need beyond that (or beyond kMaxMeterCells cells) is cut off at the right.
constexpr std::int64_t kMaxMeterWidth = kMaxSkinSide;

}  // namespace

void ClearSkinWidgets(TSkinWidgets& widgets) {
  auto clear = [](auto& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
    list.clear();
  };
  clear(widgets.Meters);
  clear(widgets.Bars);
  clear(widgets.Graphs);
  clear(widgets.Buttons);
}

TMeterText MeterText(const TMeterImage& meter, const TSkinValues& values, const TFormatSettings& settings) {
  TMeterText result;
  const std::int32_t source = meter.Tag;
  const double value = MeterValue(source, values);
  // A sensor the machine lacks, or that could not be read, shows nothing:
  // the skin's background is its empty value.
  if (std::isnan(value)) {
    result.hide = true;
    return result;
  }
  std::string text = meter.FormatValue(value, settings);
  if (source == dsMail && text == "-1") {
    result.hide = true;
    return result;
  }
  if (!text.empty() && text.front() == '-') text.erase(0, 1);
  if (meter.PrefixGlyph != 0) text.insert(0, "P");
  if (IsResource(source) && (text == "101" || text == "P101")) result.leaveAlone = true;
  result.text = std::move(text);
  return result;
}

namespace {

// A meter that cannot be drawn fails again at each refresh: its message is
// translated once per language, not each time.
const QString& NotAnInteger() {
  static UiLanguage language = InstalledUiLanguage();
  static QString text = QCoreApplication::translate("kesto::SkinPictures", "'%1' is not an integer");
  if (language != InstalledUiLanguage()) {
    language = InstalledUiLanguage();
    text = QCoreApplication::translate("kesto::SkinPictures", "'%1' is not an integer");
  }
  return text;
}

}  // namespace

void DrawMeter(TMeterImage& meter, const std::string& text, const TGlyphList* glyphs) {
  if (glyphs == nullptr) throw EMeterError("meter without a glyph list");
  // A text with a character that has no glyph leaves the meter hidden. A
  // meter that can be drawn is not hidden and shown again around the
  // drawing: that would repaint the window under it twice for nothing.
  for (const char c : text) {
    if (c != '.' && c != 'P' && (c < '0' || c > '9')) {
      meter.hide();
      meter.ShownText.clear();
      throw EMeterError(NotAnInteger().arg(QChar::fromLatin1(c)).toStdString());
    }
  }
  const std::int64_t cellW = glyphs->Width();
  const std::int64_t cellH = glyphs->Height();
  const bool suffix = meter.SuffixGlyph != 0;
  const std::int64_t cells = std::min<std::int64_t>(std::int64_t(text.size()) + (suffix ? 1 : 0), kMaxMeterCells);
  const int width = int(std::min(cells * cellW, kMaxMeterWidth));

  const TColor brush = meter.TransparentColor();
  std::swap(meter.Face, meter.SpareFace);
  gfx::Resize(meter.Face, width, int(cellH));
  gfx::FillRect(meter.Face, 0, 0, width, int(cellH), brush);

  for (std::int64_t j = 1; j <= cells; ++j) {
    const QImage* glyph = nullptr;
    if (j == cells && suffix && cells == std::int64_t(text.size()) + 1) {
      glyph = glyphs->At(meter.SuffixGlyph);
    } else {
      const char c = text[std::size_t(j - 1)];
      if (c == '.') {
        if (glyphs->HasDecimalPoint) glyph = glyphs->At(TGlyphList::kDecimalPoint);
      } else if (c == 'P') {
        glyph = glyphs->At(meter.PrefixGlyph);
      } else {
        glyph = glyphs->At(c - '0');  // a digit: checked above
      }
    }
    // A missing cell, or a glyph smaller than the cell, leaves the cell blank
    // in the meter's own background colour.
    const int x = int(std::min((j - 1) * cellW, kMaxMeterWidth));
    if (glyph != nullptr) gfx::CopyRect(meter.Face, x, 0, *glyph, 0, 0, int(cellW), int(cellH));
  }

  int left = meter.x();
  if (meter.RightEdge > 0) left = meter.RightEdge - width;
  if (meter.CenterX > 0) left = meter.CenterX - width / 2;
  meter.SetPlace(QRect(left, meter.y(), width, meter.height()));
  meter.SetPicture(meter.Face);
  meter.ShownText = text;
  if (meter.isHidden()) meter.show();
}

void UpdateMeters(const std::vector<TMeterImage*>& meters, const TGlyphList* glyphs, const TSkinValues& values,
                  const TFormatSettings& settings) {
  for (TMeterImage* meter : meters) {
    const TMeterText t = MeterText(*meter, values, settings);
    if (t.hide) {
      meter->hide();
      meter->ShownText.clear();
      continue;
    }
    if (t.leaveAlone) continue;
    // Redrawing an unchanged text would give the same pixels.
    if (!meter->isHidden() && meter->ShownText == t.text) continue;
    DrawMeter(*meter, t.text, glyphs);
  }
}

void UpdateBarsAndGraphs(const std::vector<TALProgressBar*>& bars, const std::vector<TLineGraph*>& graphs,
                         const TSkinValues& values) {
  for (TALProgressBar* bar : bars) {
    // A gauge repaints itself, and the window under its transparent parts,
    // only when its position really changes.
    bar->SetPosition(GaugePosition(bar->Tag, values));
    if (bar->isHidden()) bar->show();
  }
  for (TLineGraph* graph : graphs) {
    graph->Position = GraphPosition(graph->Tag, values);
    graph->Step();
  }
}

}  // namespace kesto
