#pragma once
// The number drawn into the 16 x 16 tray icon: which value each tray choice
// shows, its text, and the segment-style digits the text is drawn with.
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

#include "gfx/color.h"
#include "skinning/data_source.h"

namespace kesto {

// The text of tray choice `trayInfo` (1..10) for `values`, in the form that
// fits the icon (TrayShortForm); nothing for 0 and for any choice outside
// 1..10, when the last text is kept. The point is always '.', the icon's own.
std::optional<std::string> MakeTrayText(std::int32_t trayInfo, const TSkinValues& values);

// The text of a sensor's value in the tray: "-" while it is not known (NaN).
std::string SensorTrayText(SensorKind kind, double value);

// The 16 x 16 picture of `text`: digits in `numColor` on clFuchsia, which the
// tray icon takes as its transparent colour.
QImage RenderTrayNumber(const std::string& text, TColor numColor);
// The same drawn into `image`, whose memory is used again when it is such a
// picture of its own already: the number changes with nearly every refresh.
void RenderTrayNumber(const std::string& text, TColor numColor, QImage& image);

constexpr int kTrayIconSize = 16;

}  // namespace kesto
