#include "desktop/tray_icon_image.h"

#include <QPixmap>
#include <QString>

#include <algorithm>

namespace kesto {

QImage TrayImageFromBitmap(const QImage& bitmap, TColor maskColor) {
  QImage out(kTrayIconSize, kTrayIconSize, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  if (bitmap.isNull()) return out;
  const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
  const QRgb key = ToQRgb(maskColor) & RGB_MASK;
  const int w = std::min(kTrayIconSize, source.width());
  const int h = std::min(kTrayIconSize, source.height());
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb rgb = in[x] & RGB_MASK;
      if (rgb != key) line[x] = rgb | 0xFF000000u;
    }
  }
  return out;
}

bool IconFromBitmap(const QImage& bitmap, QIcon& icon, TColor maskColor) {
  icon = QIcon(QPixmap::fromImage(TrayImageFromBitmap(bitmap, maskColor)));
  return true;
}

QIcon BlankTrayIcon() {
  QImage blank(kTrayIconSize, kTrayIconSize, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return QIcon(QPixmap::fromImage(blank));
}

std::string CutHint(const std::string& hint) {
  const QString text = QString::fromStdString(hint);
  qsizetype units = 0;
  for (int characters = 0; characters < kMaxHintLength && units < text.size(); ++characters)
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
  return text.left(units).toStdString();
}

}  // namespace kesto
