#include "skinning/plain_text.h"

#include <QTextDocument>

namespace kesto {

QString PlainToolTip(const std::string& text) {
  QString plain = QString::fromStdString(text);
  if (!Qt::mightBeRichText(plain)) return plain;
  // Escaped and wrapped in a paragraph that keeps every blank and line break.
  return Qt::convertFromPlainText(plain, Qt::WhiteSpacePre);
}

}  // namespace kesto
