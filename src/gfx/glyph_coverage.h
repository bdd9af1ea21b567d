#pragma once
// Whether the fonts of this machine can draw a text: without a font that has
// its characters, Qt draws each one as an empty box (the font's glyph 0).
#include <QFont>
#include <QString>

namespace kesto {

// True when `text`, laid out in `font` with Qt's font fallback, needs no
// glyph 0 ("no glyph" in every font). Needs a QGuiApplication.
bool FontsCanDraw(const QString& text, const QFont& font);

}  // namespace kesto
