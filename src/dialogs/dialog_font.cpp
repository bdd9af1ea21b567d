#include "dialogs/dialog_font.h"

#include <QStringList>

namespace kesto {

QFont DialogFont() {
  QFont font;
  // The first installed family wins; all are Japanese sans-serif faces.
  font.setFamilies(QStringList{"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic", "sans-serif"});
  font.setPixelSize(12);
  return font;
}

}  // namespace kesto
