#pragma once
// Finds, in a screenshot, the box a font draws for a character it has no
// glyph for (its .notdef glyph). The boxes are learnt by drawing such a
// character in the fonts and sizes the program's windows use, so a text that
// came out as boxes on the real desktop is seen in its picture.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

namespace kesto::test {

// A character no font on the test machines has (Adlam).
QString CharacterWithoutGlyph();

class MissingGlyphFinder {
 public:
  // `families`, each at the pixel sizes from `smallest` to `largest`.
  MissingGlyphFinder(const QStringList& families, int smallest, int largest);

  // The top-left corners of the boxes drawn dark on a light background in `image`.
  std::vector<QPoint> Find(const QImage& image) const;

 private:
  // The dark and the light pixels of one box, relative to its top-left
  // corner; the pixels in between (the edges' anti-aliasing) are not compared.
  struct Pattern {
    std::vector<QPoint> dark;
    std::vector<QPoint> light;
    QSize size;
  };
  std::vector<Pattern> patterns_;
};

}  // namespace kesto::test
