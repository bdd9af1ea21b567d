#include "skinning/shape_region.h"

#include <algorithm>

namespace kesto {
namespace {

// The runs of every row, kept as flat interval lists.
struct RowRuns {
  std::vector<std::int32_t> bounds;  // left, right, left, right, ...
  std::vector<std::size_t> start;    // row y's bounds begin at start[y]; start[height] = end
  std::size_t Count(int y) const { return (start[std::size_t(y) + 1] - start[std::size_t(y)]) / 2; }
};

RowRuns ScanRows(const QImage& picture, int width, int height, TColor key) {
  RowRuns rows;
  rows.start.reserve(std::size_t(height) + 1);
  const QImage image =
      picture.isNull() || picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
  const QRgb keyRgb = ToQRgb(key) & 0x00FFFFFFu;
  const int pw = std::min(image.width(), width);
  for (int y = 0; y < height; ++y) {
    rows.start.push_back(rows.bounds.size());
    const QRgb* line = y < image.height() ? reinterpret_cast<const QRgb*>(image.constScanLine(y)) : nullptr;
    const int visible = line != nullptr ? pw : 0;
    int x = 0;
    while (x < width) {
      // Skip clear pixels; beyond the picture everything is solid.
      while (x < visible && (line[x] & 0x00FFFFFFu) == keyRgb) ++x;
      if (x >= width) break;
      const int left = x;
      while (x < visible && (line[x] & 0x00FFFFFFu) != keyRgb) ++x;
      if (x >= visible) x = width;
      if (!(left == 0 && x == 1)) {
        rows.bounds.push_back(left);
        rows.bounds.push_back(x);
      }
    }
  }
  rows.start.push_back(rows.bounds.size());
  return rows;
}

bool SameRuns(const std::vector<std::int32_t>& a, std::size_t aFrom, std::size_t aTo,
              const std::vector<std::int32_t>& b, std::size_t bFrom, std::size_t bTo) {
  return aTo - aFrom == bTo - bFrom &&
         std::equal(a.begin() + long(aFrom), a.begin() + long(aTo), b.begin() + long(bFrom));
}

// Bands of rows with equal interval lists, one rectangle per interval.
// `intervals`/`from` describe each band row's intervals, `rowTop`/`rowHeight` its place.
struct Banding {
  std::vector<QRect> rects;
  std::vector<std::int32_t> bandBounds;
  int bandTop = 0;
  int bandBottom = 0;
  bool open = false;
  QPoint offset;

  void Flush() {
    if (!open) return;
    for (std::size_t i = 0; i + 1 < bandBounds.size(); i += 2) {
      rects.emplace_back(QPoint(bandBounds[i] + offset.x(), bandTop + offset.y()),
                         QPoint(bandBounds[i + 1] - 1 + offset.x(), bandBottom - 1 + offset.y()));
    }
    open = false;
  }
  // Adds rows [top, bottom) whose intervals are bounds[from, to).
  void Add(int top, int bottom, const std::vector<std::int32_t>& bounds, std::size_t from, std::size_t to) {
    if (open && bandBottom == top && SameRuns(bandBounds, 0, bandBounds.size(), bounds, from, to)) {
      bandBottom = bottom;
      return;
    }
    Flush();
    if (from == to) return;  // an empty row ends the band and starts none
    bandBounds.assign(bounds.begin() + long(from), bounds.begin() + long(to));
    bandTop = top;
    bandBottom = bottom;
    open = true;
  }
};

std::vector<QRect> Bands(const RowRuns& rows, int height, QPoint offset) {
  Banding banding;
  banding.offset = offset;
  for (int y = 0; y < height; ++y) {
    banding.Add(y, y + 1, rows.bounds, rows.start[std::size_t(y)], rows.start[std::size_t(y) + 1]);
  }
  banding.Flush();
  return std::move(banding.rects);
}

// Rows taken in groups of `group`, each group the union of its rows' runs
// (touching runs joined, as a region's bands require), marked on one row of
// coverage so that no sorting is needed.
std::vector<QRect> GroupedBands(const RowRuns& rows, int width, int height, int group, QPoint offset) {
  Banding banding;
  banding.offset = offset;
  std::vector<std::uint8_t> cover(std::size_t(width) + 1);
  std::vector<std::int32_t> merged;
  for (int top = 0; top < height; top += group) {
    const int bottom = std::min(height, top + group);
    std::fill(cover.begin(), cover.end(), 0);
    for (int y = top; y < bottom; ++y) {
      for (std::size_t i = rows.start[std::size_t(y)]; i < rows.start[std::size_t(y) + 1]; i += 2) {
        std::fill(cover.begin() + rows.bounds[i], cover.begin() + rows.bounds[i + 1], 1);
      }
    }
    merged.clear();
    for (int x = 0; x < width;) {
      while (x < width && cover[std::size_t(x)] == 0) ++x;
      if (x >= width) break;
      merged.push_back(x);
      while (x < width && cover[std::size_t(x)] != 0) ++x;
      merged.push_back(x);
    }
    banding.Add(top, bottom, merged, 0, merged.size());
  }
  banding.Flush();
  return std::move(banding.rects);
}

// The number of rectangles Bands would make, without making them.
std::size_t CountBandRects(const RowRuns& rows, int height) {
  std::size_t count = 0;
  for (int y = 0; y < height; ++y) {
    const std::size_t from = rows.start[std::size_t(y)], to = rows.start[std::size_t(y) + 1];
    const bool continues =
        y > 0 && from != to && SameRuns(rows.bounds, rows.start[std::size_t(y) - 1], from, rows.bounds, from, to);
    if (!continues) count += (to - from) / 2;
  }
  return count;
}

// The bounding rectangle of all runs.
QRect Outline(const RowRuns& rows, int height, QPoint offset) {
  QRect box;
  for (int y = 0; y < height; ++y) {
    const std::size_t from = rows.start[std::size_t(y)], to = rows.start[std::size_t(y) + 1];
    if (from == to) continue;
    box = box.united(QRect(QPoint(rows.bounds[from], y), QPoint(rows.bounds[to - 1] - 1, y)));
  }
  return box.translated(offset);
}

QRegion FromRects(const std::vector<QRect>& rects) {
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), int(rects.size()));
  return region;
}

}  // namespace

std::vector<TShapeRun> ShapeRuns(const QImage& picture, int width, int height, TColor key) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const RowRuns rows = ScanRows(picture, width, height, key);
  std::vector<TShapeRun> runs;
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = rows.start[std::size_t(y)]; i < rows.start[std::size_t(y) + 1]; i += 2) {
      runs.push_back({y, rows.bounds[i], rows.bounds[i + 1]});
    }
  }
  return runs;
}

TShapeRegion BuildShapeRegion(const QImage& picture, int width, int height, TColor key, QPoint offset, int maxRects) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  maxRects = std::max(maxRects, 1);
  const RowRuns rows = ScanRows(picture, width, height, key);

  TShapeRegion result;
  result.exactRects = int(CountBandRects(rows, height));
  std::vector<QRect> rects;
  if (result.exactRects <= maxRects) {
    rects = Bands(rows, height, offset);
  } else {
    result.simplified = true;
    for (int group = 2;; group *= 2) {
      if (group >= 2 * height) {
        // Even one band for the whole height has too many runs: the outline
        // of the whole shape is the last resort.
        rects.assign(1, Outline(rows, height, offset));
        break;
      }
      rects = GroupedBands(rows, width, height, std::min(group, height), offset);
      if (int(rects.size()) <= maxRects) break;
    }
  }
  result.rects = int(rects.size());
  result.region = FromRects(rects);
  return result;
}

}  // namespace kesto
