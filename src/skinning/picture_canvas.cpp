#include "skinning/picture_canvas.h"

#include <QBackingStore>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "gfx/raster.h"
#include "gfx/window_presenter.h"

namespace kesto {
namespace {

// Copies destArea.size() pixels of `source`, from `sourceAt` on, to
// `destArea` of `dest` (which it lies in); what lies beyond the source is left
// as it is. With `keyed`, pixels of `key` are left out too.
void Blit(QImage& dest, const QRect& destArea, const QImage& source, QPoint sourceAt, bool keyed, TColor key) {
  const QRect from = QRect(sourceAt, destArea.size()) & source.rect();
  if (from.isEmpty()) return;
  const QPoint to = destArea.topLeft() + (from.topLeft() - sourceAt);
  if (!keyed) {
    gfx::CopyRect(dest, to.x(), to.y(), source, from.x(), from.y(), from.width(), from.height());
    return;
  }
  const QRgb keyRgb = ToQRgb(key) & 0x00FFFFFFu;
  uchar* toBits = dest.bits();
  const qsizetype toStride = dest.bytesPerLine();
  for (int row = 0; row < from.height(); ++row) {
    const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + row)) + from.x();
    QRgb* out = reinterpret_cast<QRgb*>(toBits + (to.y() + row) * toStride) + to.x();
    // Written without a branch so that the compiler copies several pixels
    // at a time.
    for (int x = 0; x < from.width(); ++x) {
      const QRgb p = in[x];
      const QRgb keep = (p & 0x00FFFFFFu) == keyRgb ? 0xFFFFFFFFu : 0u;
      out[x] = (out[x] & keep) | ((p | 0xFF000000u) & ~keep);
    }
  }
}

// Whether `control` shows its own pixels everywhere in `area` (both in the
// parent's coordinates; counted in 64 bits, as a skin may put a control
// anywhere).
bool Covers(const TPictureControl& control, const QRect& area) {
  if (control.Transparent() || !control.geometry().contains(area)) return false;
  return std::int64_t{area.right()} - control.x() < control.Picture().width() &&
         std::int64_t{area.bottom()} - control.y() < control.Picture().height();
}

// Beyond this, a control's place cannot lie in any window.
constexpr int kFar = 1 << 26;
bool Far(QPoint p) { return p.x() < -kFar || p.x() > kFar || p.y() < -kFar || p.y() > kFar; }

}  // namespace

TPictureCanvas::TPictureCanvas(QWidget* parent) : TPictureControl(parent) {}

void TPictureCanvas::Adopt(TPictureControl* control) {
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) controls_.push_back(control);
}

void TPictureCanvas::Release(TPictureControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  pending_.erase(std::remove(pending_.begin(), pending_.end(), control), pending_.end());
}

void TPictureCanvas::RepaintControls() {
  for (TPictureControl* control : controls_)
    if (!control->isHidden()) control->update();
}

void TPictureCanvas::Repaint() {
  TPictureControl::Repaint();
  RepaintControls();
}

void TPictureCanvas::moveEvent(QMoveEvent* event) {
  TPictureControl::moveEvent(event);
  RepaintControls();
}

void TPictureCanvas::resizeEvent(QResizeEvent* event) {
  TPictureControl::resizeEvent(event);
  RepaintControls();
}

void TPictureCanvas::showEvent(QShowEvent* event) {
  TPictureControl::showEvent(event);
  RepaintControls();
}

void TPictureCanvas::PictureChanged(const TPictureControl& control) {
  const auto at = std::find(controls_.begin(), controls_.end(), &control);
  if (at == controls_.end()) return;
  // The controls a refresh changes are shown together, once it is over.
  if (std::find(pending_.begin(), pending_.end(), *at) == pending_.end()) pending_.push_back(*at);
  QueuePresent();
}

bool TPictureCanvas::ShowsPlaceChange(const TPictureControl& control, const QRect& old) const {
  return control.parentWidget() == parentWidget() && isVisible() && control.isVisible() && !Far(old.topLeft()) &&
         std::find(controls_.begin(), controls_.end(), &control) != controls_.end();
}

void TPictureCanvas::Uncovered(const QRect& area) {
  if (area.isEmpty()) return;
  uncovered_.push_back(area);
  QueuePresent();
}

void TPictureCanvas::QueuePresent() {
  if (presentQueued_) return;
  presentQueued_ = true;
  if (holds_ > 0) return;  // shown when the hold ends
  QMetaObject::invokeMethod(
      this, [this] { PresentPending(); }, Qt::QueuedConnection);
}

void TPictureCanvas::ReleasePresent() {
  if (holds_ == 0 || --holds_ > 0) return;
  if (presentQueued_) PresentPending();
}

bool TPictureCanvas::Overlapped(std::vector<TPictureControl*>::const_iterator at) const {
  const QRect place = (*at)->geometry();
  if (Far(place.topLeft())) return true;
  bool overlapped = false;
  for (auto above = at + 1; above != controls_.end(); ++above) {
    TPictureControl& other = **above;
    if (other.isHidden()) continue;
    const QRect otherPlace = other.geometry();
    if (!Far(otherPlace.topLeft()) && otherPlace.intersects(place)) {
      other.update();
      overlapped = true;
    }
  }
  return overlapped;
}

void TPictureCanvas::PresentPending() {
  presentQueued_ = false;
  // The lists are taken, not read in place: a control may change again while
  // they are shown. The memory of the changed controls' list comes back for
  // the next refresh.
  std::vector<TPictureControl*> due = std::exchange(pending_, std::move(spareDue_));
  std::vector<QRect> uncovered;
  uncovered.swap(uncovered_);
  // Controls overlap rarely: a changed one that another lies over is
  // painted again by the window, and so are those over it.
  const auto overlapped = [this](TPictureControl* control) {
    const auto at = std::find(controls_.begin(), controls_.end(), control);
    if (at == controls_.end() || !Overlapped(at)) return false;
    control->update();
    return true;
  };
  due.erase(std::remove_if(due.begin(), due.end(), overlapped), due.end());
  if (!Present(due, uncovered)) {
    for (TPictureControl* control : due) control->update();
    if (QWidget* parent = parentWidget())
      for (const QRect& area : uncovered) parent->update(area);
  }
  due.clear();
  spareDue_ = std::move(due);
}

bool TPictureCanvas::Present(const std::vector<TPictureControl*>& due, const std::vector<QRect>& uncovered) const {
  // Only controls on show in a window on show, and not while the window
  // paints: then the window's own painting is the way.
  const bool nothing = due.empty() && uncovered.empty();
  QWidget* top = window();
  if (nothing || !isVisible() || top->paintingActive() || top->windowHandle() == nullptr) return nothing;
  QBackingStore* store = top->backingStore();
  if (store == nullptr || store->size() != top->size()) return false;
  const QPoint origin = mapTo(top, QPoint()) - pos();  // the parent's origin in the window
  std::vector<Part>& parts = parts_;
  parts.clear();
  const QRect window = top->rect().translated(-origin);
  for (const QRect& area : uncovered) parts.push_back({area & window, controls_.end()});
  // A control whose picture only scrolled is moved by the window system,
  // which already has its pixels: only the new columns are drawn and sent.
  QRegion scrolled;
  for (TPictureControl* control : due) {
    if (!control->isVisible()) continue;
    const auto at = std::find(controls_.begin(), controls_.end(), control);
    if (at == controls_.end()) continue;
    const QRect place = control->geometry();
    QRect area = place & window;
    const std::optional<TPictureControl::Scroll> scroll = control->TakeScroll();
    if (scroll && area == place && Covers(*control, place) && scroll->fresh < place.width() &&
        scroll->shift < place.width()) {
      // The pixels that stay in the control move; those of the columns
      // dropped at the left are written over.
      const QRect inWindow = place.translated(origin);
      const QRect kept = inWindow.adjusted(scroll->shift, 0, 0, 0);
      if (scroll->shift == 0 || store->scroll(kept, -scroll->shift, 0)) {
        if (scroll->shift != 0) scrolled += inWindow;
        area.setLeft(place.right() + 1 - scroll->fresh);
      }
    }
    parts.push_back({area, at + 1});
  }
  QRegion region;
  for (const Part& part : parts)
    if (!part.area.isEmpty()) region += part.area.translated(origin);
  if (region.isEmpty() && scrolled.isEmpty()) return true;  // nothing of them shows
  store->beginPaint(region);
  QImage* buffer = WritableImage(store->paintDevice());
  if (buffer != nullptr)
    for (const Part& part : parts)
      if (!part.area.isEmpty()) Compose(*buffer, part.area, origin, part.end);
  store->endPaint();
  if (buffer == nullptr) return false;
  if (WindowPresenter* presenter = WindowPresenter::Of(top))
    presenter->Present(region + scrolled);
  else
    store->flush(region + scrolled, top->windowHandle());
  return true;
}

void TPictureCanvas::Compose(QImage& target, const QRect& area, QPoint shift,
                             std::vector<TPictureControl*>::const_iterator end) const {
  // Only what the topmost control covering the whole area leaves to see is
  // drawn: a graph's step copies the graph's pixels and nothing beneath.
  auto first = end;
  while (first != controls_.begin()) {
    const TPictureControl& control = **(first - 1);
    if (!control.isHidden() && !Far(control.pos()) && Covers(control, area)) break;
    --first;
  }
  if (first == controls_.begin()) {
    // Beyond the own picture the window's colour shows, as it does beyond a
    // picture control smaller than its area. The own picture is drawn whole:
    // the window's shape cuts its key colour away.
    const QRect own = Far(pos()) ? QRect() : area & QRect(pos(), Picture().size());
    if (own != area) {
      const QRect to = area.translated(shift);
      const QColor window = parentWidget() != nullptr ? parentWidget()->palette().color(QPalette::Window)
                                                      : palette().color(QPalette::Window);
      gfx::FillRect(target, to.left(), to.top(), to.right() + 1, to.bottom() + 1,
                    RGBColor(std::uint8_t(window.red()), std::uint8_t(window.green()), std::uint8_t(window.blue())));
    }
    if (!own.isEmpty()) Blit(target, own.translated(shift), Picture(), own.topLeft() - pos(), false, 0);
  } else {
    --first;
  }
  for (auto it = first; it != end; ++it) {
    const TPictureControl& control = **it;
    // A control far away shows nothing here, and its place is beyond the
    // arithmetic of window coordinates.
    if (control.isHidden() || Far(control.pos())) continue;
    const QRect clip = control.geometry() & area;
    if (clip.isEmpty()) continue;
    Blit(target, clip.translated(shift), control.Picture(), clip.topLeft() - control.pos(), control.Transparent(),
         control.TransparentColor());
  }
}

QImage* TPictureCanvas::WritableImage(QPaintDevice* device) {
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const bool opaqueFormat =
      image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
  return opaqueFormat && image->devicePixelRatio() == 1.0 ? image : nullptr;
}

void TPictureCanvas::PaintControl(const TPictureControl& control, QImage& buffer, QPoint shift,
                                  const QRegion& region) const {
  const auto at = std::find(controls_.begin(), controls_.end(), &control);
  if (Far(control.pos()) || at == controls_.end()) return;
  const QPoint corner = control.pos();  // the control's origin in the parent
  const QRect inside = buffer.rect().translated(-shift) & control.rect();
  for (const QRect& area : region) {
    const QRect part = area & inside;
    if (!part.isEmpty()) Compose(buffer, part.translated(corner), shift - corner, at + 1);
  }
}

void TPictureCanvas::PaintControl(const TPictureControl& control, QPainter& painter, const QRegion& region) const {
  const auto at = std::find(controls_.begin(), controls_.end(), &control);
  if (Far(control.pos()) || at == controls_.end()) return;
  const QPoint corner = control.pos();
  for (const QRect& area : region) {
    const QRect part = area & control.rect();
    if (part.isEmpty()) continue;
    QImage piece(part.size(), QImage::Format_RGB32);
    Compose(piece, part.translated(corner), -part.translated(corner).topLeft(), at + 1);
    painter.drawImage(part.topLeft(), piece);
  }
}

}  // namespace kesto
