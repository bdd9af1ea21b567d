#pragma once
// The per-refresh update of a skin's widgets: every meter is redrawn from the
// current values, then every bar gauge and line graph is given its position.
#include <stdexcept>
#include <vector>

#include "skinning/btn_image.h"
#include "skinning/data_source.h"
#include "skinning/format_float.h"
#include "skinning/glyph_list.h"
#include "skinning/line_graph.h"
#include "skinning/meter_image.h"
#include "skinning/progress_bar.h"

namespace kesto {

// A skin's widgets in creation order. They are children of the main window,
// which owns them; the lists only order them.
struct TSkinWidgets {
  std::vector<TMeterImage*> Meters;
  std::vector<TALProgressBar*> Bars;
  std::vector<TLineGraph*> Graphs;
  std::vector<TBtnImage*> Buttons;
};

// Frees every widget, each list from its last element to its first, and
// empties the lists.
void ClearSkinWidgets(TSkinWidgets& widgets);

// A meter text with a character no glyph stands for (a thousands separator,
// a letter, another decimal separator).
class EMeterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Redraws every meter whose text changed. Throws EMeterError at the first
// meter whose text cannot be drawn: that meter stays hidden and the meters
// after it keep their look until the next refresh.
void UpdateMeters(const std::vector<TMeterImage*>& meters, const TGlyphList* glyphs, const TSkinValues& values,
                  const TFormatSettings& settings = {});

// The text a meter shows for `values`, or nothing when the meter is to be
// hidden (mail count unknown). `leaveAlone` is set when the meter must be left
// exactly as it is (a resource meter on a platform without resource figures).
struct TMeterText {
  std::string text;
  bool hide = false;
  bool leaveAlone = false;
};
TMeterText MeterText(const TMeterImage& meter, const TSkinValues& values, const TFormatSettings& settings = {});

// Draws `text` into the meter's face from the glyph list and shows it.
void DrawMeter(TMeterImage& meter, const std::string& text, const TGlyphList* glyphs);

// Gives every gauge and then every graph the position of its data source;
// each graph advances one step.
void UpdateBarsAndGraphs(const std::vector<TALProgressBar*>& bars, const std::vector<TLineGraph*>& graphs,
                         const TSkinValues& values);

}  // namespace kesto
