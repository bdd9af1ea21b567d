#include "core/app_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kesto {

QImage ApplicationIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  // A dark rounded face with a light rim.
  painter.setPen(QPen(QColor(93, 122, 153), std::max(1.0, s / 16)));
  painter.setBrush(QColor(30, 42, 56));
  painter.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
  // The scale: a green-to-amber arc over the lower two thirds of a circle.
  const QRectF dial(s * 0.18, s * 0.2, s * 0.64, s * 0.64);
  QConicalGradient scale(dial.center(), 225);
  scale.setColorAt(0.0, QColor(87, 227, 137));
  scale.setColorAt(0.75, QColor(255, 190, 80));
  painter.setPen(QPen(QBrush(scale), std::max(1.5, s / 9), Qt::SolidLine, Qt::FlatCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(dial, 225 * 16, -270 * 16);
  // The needle, pointing up and to the right.
  const QPointF centre = dial.center();
  const double angle = 50.0 * M_PI / 180.0;
  const QPointF tip(centre.x() + std::cos(angle) * s * 0.28, centre.y() - std::sin(angle) * s * 0.28);
  painter.setPen(QPen(QColor(142, 240, 255), std::max(1.0, s / 14), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, tip);
  painter.setBrush(QColor(142, 240, 255));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(centre, s * 0.07, s * 0.07);
  return image;
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(ApplicationIconImage(size)));
  return icon;
}

}  // namespace kesto
