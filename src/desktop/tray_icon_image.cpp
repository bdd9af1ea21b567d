#include "desktop/tray_icon_image.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <algorithm>

namespace kesto {

QImage TrayImageFromBitmap(const QImage& bitmap, TColor maskColor) {
  QImage out;
  TrayImageFromBitmap(bitmap, maskColor, out);
  return out;
}

void TrayImageFromBitmap(const QImage& bitmap, TColor maskColor, QImage& out) {
  if (out.size() != QSize(kTrayIconSize, kTrayIconSize) || out.format() != QImage::Format_ARGB32)
    out = QImage(kTrayIconSize, kTrayIconSize, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  if (bitmap.isNull()) return;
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
}

void ScaleNearest(const QImage& picture, QSize size, QImage& into) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  if (source.isNull() || size.isEmpty()) {
    into = QImage();
    return;
  }
  if (into.size() != size || into.format() != QImage::Format_ARGB32) into = QImage(size, QImage::Format_ARGB32);
  // The centre of a pixel x lies at (2x + 1) * from / (2 * to) in the picture;
  // a centre on the border between two pixels takes the one before it, as
  // Qt's fast scaling does.
  const qint64 fromW = source.width(), fromH = source.height(), toW = size.width(), toH = size.height();
  const auto under = [](qint64 at, qint64 from, qint64 to) { return ((2 * at + 1) * from - 1) / (2 * to); };
  for (qint64 y = 0; y < toH; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(int(under(y, fromH, toH))));
    auto* out = reinterpret_cast<QRgb*>(into.scanLine(int(y)));
    for (qint64 x = 0; x < toW; ++x) out[x] = in[under(x, fromW, toW)];
  }
}

namespace {

// An icon that hands out its one picture as it is. Qt's own pixmap icon keeps
// every size it was drawn at in the global pixmap cache under the icon's
// identity; the tray number makes a new icon every refresh, so those copies
// would pile up (up to the cache's 10 MB) although none is ever used again.
class OnePictureIconEngine final : public QIconEngine {
 public:
  explicit OnePictureIconEngine(QPixmap picture) : picture_(std::move(picture)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    painter->drawPixmap(rect, picture_);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (size == picture_.size()) return picture_;
    return picture_.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return picture_.size().scaled(size, Qt::KeepAspectRatio).boundedTo(size);
  }
  QIconEngine* clone() const override { return new OnePictureIconEngine(picture_); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.size()}; }

 private:
  QPixmap picture_;
};

}  // namespace

QIcon IconFromPicture(const QImage& picture) { return QIcon(new OnePictureIconEngine(QPixmap::fromImage(picture))); }

bool IconFromBitmap(const QImage& bitmap, QIcon& icon, TColor maskColor) {
  icon = IconFromPicture(TrayImageFromBitmap(bitmap, maskColor));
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
