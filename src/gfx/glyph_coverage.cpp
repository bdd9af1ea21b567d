/*
 * Tells whether a text can be laid out in a font without the empty-box glyph.
 */
#include "gfx/glyph_coverage.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace kesto {

bool FontsCanDraw(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  // Lays out every line, because the glyph runs only exist once layout has ended.
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns())
    for (const quint32 glyph : run.glyphIndexes())
      if (glyph == 0) return false;
  return true;
}

}  // namespace kesto
