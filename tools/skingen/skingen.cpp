// Draws the shipped skins: their bitmaps and their XML. Run it with the
// folder "skin" of the source tree to rebuild the art:
//   kestomon-skingen path/to/skin
// Everything is drawn pixel by pixel (no smoothing), so no edge blends into
// a key colour and leaves a fringe.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "example_skin.h"
#include "pixel_font.h"

namespace {

using skingen::DrawText;
using skingen::TextWidth;

constexpr QRgb kMagenta = qRgb(255, 0, 255);
constexpr QRgb kGreenKey = qRgb(0, 255, 0);

QImage Blank(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

QRgb Mix(QRgb a, QRgb b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

// Is (x, y) inside the rectangle [0,w) x [0,h) with corners rounded by r?
bool InRounded(int x, int y, int w, int h, int r) {
  const double cx = x < r ? r - 0.5 : (x >= w - r ? w - r - 0.5 : x);
  const double cy = y < r ? r - 0.5 : (y >= h - r ? h - r - 0.5 : y);
  const double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= (r - 0.25) * (r - 0.25);
}

// A rounded panel with a vertical gradient and a one-pixel rim, on a key colour.
QImage Panel(int w, int h, int r, QRgb top, QRgb bottom, QRgb rim, QRgb key) {
  QImage image = Blank(w, h, key);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!InRounded(x, y, w, h, r)) continue;
      const bool edge = !InRounded(x - 1, y, w, h, r) || !InRounded(x + 1, y, w, h, r) ||
                        !InRounded(x, y - 1, w, h, r) || !InRounded(x, y + 1, w, h, r);
      image.setPixel(x, y, edge ? rim : Mix(top, bottom, double(y) / (h - 1)));
    }
  return image;
}

void FillRect(QImage& image, int x, int y, int w, int h, QRgb color) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (image.rect().contains(i, j)) image.setPixel(i, j, color);
}

// A sunken well for a graph or a gauge: dark inside, a darker rim above, a lighter one below.
void Well(QImage& image, int x, int y, int w, int h, QRgb inside, QRgb shadow, QRgb light) {
  FillRect(image, x - 1, y - 1, w + 2, h + 2, shadow);
  FillRect(image, x - 1, y + h, w + 2, 1, light);
  FillRect(image, x + w, y - 1, 1, h + 2, light);
  FillRect(image, x, y, w, h, inside);
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "BMP")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// Ten digits, the point and the unit signs, each on the key colour in one cell size.
bool SaveGlyphs(const QDir& dir, int cellW, int cellH, int scale, QRgb ink, QRgb key, const std::string& extra) {
  bool ok = true;
  auto glyph = [&](char ch, const QString& name) {
    QImage cell = Blank(cellW, cellH, key);
    const int x = (cellW - TextWidth(std::string(1, ch), scale)) / 2;
    DrawText(cell, x, (cellH - 7 * scale) / 2, std::string(1, ch), ink, scale);
    ok = Save(cell, dir.filePath(name)) && ok;
  };
  for (char d = '0'; d <= '9'; ++d) glyph(d, QString("%1.bmp").arg(d));
  glyph('.', "dot.bmp");
  for (const char ch : extra) {
    const QString name = ch == '%' ? "percent.bmp" : QString("unit_%1.bmp").arg(QChar(ch).toLower());
    glyph(ch, name);
  }
  return ok;
}

// A small picture button on a magenta key: a rounded face with an icon.
using Icon = std::function<void(QImage&, int dx, int dy, QRgb ink)>;

bool SaveButton(const QDir& dir, const QString& name, int w, int h, const Icon& icon) {
  struct Look {
    const char* suffix;
    QRgb face, rim, ink;
    int shift;
  } looks[] = {
      {"up", qRgb(46, 62, 82), qRgb(93, 122, 153), qRgb(159, 196, 232), 0},
      {"over", qRgb(62, 86, 114), qRgb(142, 240, 255), qRgb(220, 246, 255), 0},
      {"down", qRgb(24, 34, 46), qRgb(93, 122, 153), qRgb(142, 240, 255), 1},
  };
  bool ok = true;
  for (const Look& look : looks) {
    QImage image = Panel(w, h, 4, look.face, look.face, look.rim, kMagenta);
    icon(image, look.shift, look.shift, look.ink);
    ok = Save(image, dir.filePath(QString("%1_%2.bmp").arg(name, look.suffix))) && ok;
  }
  return ok;
}

Icon Letter(char ch) {
  return [ch](QImage& image, int dx, int dy, QRgb ink) {
    DrawText(image, (image.width() - 5) / 2 + dx, (image.height() - 7) / 2 + dy, std::string(1, ch), ink);
  };
}

// A clock face with its hands at ten past ten.
void ClockIcon(QImage& image, int dx, int dy, QRgb ink) {
  const double cx = (image.width() - 1) / 2.0 + dx, cy = (image.height() - 1) / 2.0 + dy;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d > 4.6 && d < 5.6) image.setPixel(x, y, ink);
    }
  for (int i = 0; i <= 3; ++i) image.setPixel(int(cx), int(cy) - i, ink);
  for (int i = 0; i <= 2; ++i) image.setPixel(int(cx) + i, int(cy), ink);
}

// A cog: a ring with eight teeth.
void GearIcon(QImage& image, int dx, int dy, QRgb ink) {
  const double cx = (image.width() - 1) / 2.0 + dx, cy = (image.height() - 1) / 2.0 + dy;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      const double a = std::atan2(y - cy, x - cx);
      const bool tooth = std::cos(8 * a) > 0.3 && d < 6.2;
      if ((d > 1.6 && d < 4.6) || (tooth && d >= 4.6)) image.setPixel(x, y, ink);
    }
}

bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(text.toUtf8());
  return true;
}

// The default skin: every value, two graphs, three gauges and six buttons.
bool MakeDefault(const QDir& root) {
  QDir dir(root.filePath("default"));
  dir.mkpath(".");
  const QRgb ink = qRgb(142, 240, 255), label = qRgb(111, 143, 176), title = qRgb(159, 196, 232);
  const QRgb well = qRgb(11, 18, 25), shadow = qRgb(8, 12, 17), light = qRgb(58, 78, 100);
  const int W = 256, H = 176;

  QImage background = Panel(W, H, 12, qRgb(38, 52, 69), qRgb(20, 28, 38), qRgb(93, 122, 153), kMagenta);
  FillRect(background, 10, 21, W - 20, 1, qRgb(58, 78, 100));
  DrawText(background, 14, 8, "KESTOMON", title);
  const char* labels[] = {"CPU", "MEM", "SWAP", "NET", "FREE"};
  const int rows[] = {30, 68, 94, 120, 154};
  for (int i = 0; i < 5; ++i) DrawText(background, 12, rows[i], labels[i], label);
  Well(background, 124, 24, 120, 32, well, shadow, light);    // CPU graph
  Well(background, 124, 67, 120, 10, well, shadow, light);    // memory gauge
  Well(background, 124, 93, 120, 10, well, shadow, light);    // swap gauge
  Well(background, 124, 114, 120, 26, well, shadow, light);   // network graph
  FillRect(background, 123, 146, 122, 20, qRgb(29, 40, 53));  // the button strip
  bool ok = Save(background, dir.filePath("background.bmp"));

  ok = SaveGlyphs(dir, 12, 16, 2, ink, kMagenta, "%KM") && ok;

  // Bars: a gradient the gauges crop to their position.
  QImage bar = Blank(120, 10, well);
  for (int x = 0; x < 120; ++x)
    for (int y = 1; y < 9; ++y) bar.setPixel(x, y, Mix(qRgb(87, 227, 137), qRgb(255, 190, 80), x / 119.0));
  ok = Save(bar, dir.filePath("bar_mem.bmp")) && ok;
  QImage swapBar = Blank(120, 10, well);
  for (int x = 0; x < 120; ++x)
    for (int y = 1; y < 9; ++y) swapBar.setPixel(x, y, Mix(qRgb(63, 167, 255), qRgb(200, 120, 255), x / 119.0));
  ok = Save(swapBar, dir.filePath("bar_swap.bmp")) && ok;

  ok = SaveButton(dir, "exit", 16, 14, Letter('X')) && ok;
  ok = SaveButton(dir, "hide", 16, 14, Letter('-')) && ok;
  ok = SaveButton(dir, "defrag", 20, 16, Letter('M')) && ok;
  ok = SaveButton(dir, "settime", 20, 16, ClockIcon) && ok;
  ok = SaveButton(dir, "tcp", 20, 16, Letter('T')) && ok;
  ok = SaveButton(dir, "setting", 20, 16, GearIcon) && ok;

  const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Kestomon's default skin. The pictures are drawn by tools/skingen. -->
<skin title="Kestomon Default" author="The Kestomon developers" version="1.0"
      url="https://kestomon.example.org/" email="skins@kestomon.example.org">
  <window background="background.bmp" transparentcolor="FF00FF"/>

  <meter data="cpu" right="118" top="26" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <graph type="line" data="cpu" left="124" top="24" right="244" bottom="56"
         backgroundcolor="0B1219" gridcolor="1E3447" linecolor="57E389" gridsize="8"/>

  <meter data="mem_usage" right="118" top="64" transparentcolor="FF00FF" suffix="unit_m.bmp"/>
  <graph type="bar" data="mem_usage" left="124" top="67" barimage="bar_mem.bmp"
         backgroundcolor="0B1219" direction="lefttoright"/>

  <meter data="swap" right="118" top="90" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <graph type="bar" data="swap" left="124" top="93" barimage="bar_swap.bmp"
         backgroundcolor="0B1219" direction="lefttoright"/>

  <meter data="net_in" format="0.0" right="118" top="116" transparentcolor="FF00FF" suffix="unit_k.bmp"/>
  <graph type="area" data="net_in" left="124" top="114" right="244" bottom="140"
         backgroundcolor="0B1219" gridcolor="1E3447" linecolor="3FA7FF" gridsize="8"/>

  <meter data="mem_free" right="118" top="150" transparentcolor="FF00FF" suffix="unit_m.bmp"/>

  <button action="hide" left="214" top="4" right="230" bottom="18" up="hide_up.bmp" over="hide_over.bmp"
          down="hide_down.bmp" transparentcolor="FF00FF" tooltip="Hide"/>
  <button action="exit" left="234" top="4" right="250" bottom="18" up="exit_up.bmp" over="exit_over.bmp"
          down="exit_down.bmp" transparentcolor="FF00FF" tooltip="Exit"/>
  <button action="defrag" left="126" top="148" right="146" bottom="164" up="defrag_up.bmp"
          over="defrag_over.bmp" down="defrag_down.bmp" transparentcolor="FF00FF" tooltip="Free memory"/>
  <button action="settime" left="156" top="148" right="176" bottom="164" up="settime_up.bmp"
          over="settime_over.bmp" down="settime_down.bmp" transparentcolor="FF00FF" tooltip="Set the clock"/>
  <button action="tcpwindow" left="186" top="148" right="206" bottom="164" up="tcp_up.bmp"
          over="tcp_over.bmp" down="tcp_down.bmp" transparentcolor="FF00FF" tooltip="TCP connections"/>
  <button action="settingwindow" left="216" top="148" right="236" bottom="164" up="setting_up.bmp"
          over="setting_over.bmp" down="setting_down.bmp" transparentcolor="FF00FF" tooltip="Settings"/>
</skin>
)";
  return WriteText(dir.filePath("default.xml"), xml) && ok;
}

// A compact pill on a green key: CPU with its graph, memory as a gauge.
bool MakeCompact(const QDir& root) {
  QDir dir(root.filePath("compact"));
  dir.mkpath(".");
  const QRgb ink = qRgb(255, 214, 102), label = qRgb(170, 150, 120);
  const QRgb well = qRgb(20, 16, 12), shadow = qRgb(12, 10, 8), light = qRgb(90, 76, 60);
  const int W = 200, H = 44;

  QImage background = Panel(W, H, 20, qRgb(64, 52, 40), qRgb(34, 28, 22), qRgb(140, 118, 90), kGreenKey);
  DrawText(background, 16, 9, "CPU", label);
  DrawText(background, 16, 28, "MEM", label);
  Well(background, 92, 7, 72, 14, well, shadow, light);
  Well(background, 92, 28, 72, 8, well, shadow, light);
  bool ok = Save(background, dir.filePath("background.bmp"));
  ok = SaveGlyphs(dir, 8, 12, 1, ink, kGreenKey, "%") && ok;

  QImage bar = Blank(72, 8, well);
  for (int x = 0; x < 72; ++x)
    for (int y = 1; y < 7; ++y) bar.setPixel(x, y, Mix(qRgb(255, 214, 102), qRgb(255, 120, 60), x / 71.0));
  ok = Save(bar, dir.filePath("bar.bmp")) && ok;
  ok = SaveButton(dir, "exit", 16, 14, Letter('X')) && ok;
  ok = SaveButton(dir, "hide", 16, 14, Letter('-')) && ok;

  const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- A compact Kestomon skin. The pictures are drawn by tools/skingen. -->
<skin title="Kestomon Compact" author="The Kestomon developers" version="1.0"
      url="https://kestomon.example.org/" email="skins@kestomon.example.org">
  <window background="background.bmp" transparentcolor="00FF00"/>
  <meter data="cpu" right="84" top="8" transparentcolor="00FF00" suffix="percent.bmp"/>
  <graph type="line" data="cpu" left="92" top="7" right="164" bottom="21"
         backgroundcolor="14100C" gridcolor="3A3026" linecolor="FFD666" gridsize="6"/>
  <graph type="bar" data="mem_usage" left="92" top="28" barimage="bar.bmp"
         backgroundcolor="14100C" direction="lefttoright"/>
  <button action="hide" left="170" top="6" right="186" bottom="20" up="hide_up.bmp" over="hide_over.bmp"
          down="hide_down.bmp" transparentcolor="FF00FF" tooltip="Hide"/>
  <button action="exit" left="170" top="24" right="186" bottom="38" up="exit_up.bmp" over="exit_over.bmp"
          down="exit_down.bmp" transparentcolor="FF00FF" tooltip="Exit"/>
</skin>
)";
  return WriteText(dir.filePath("compact.xml"), xml) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SKIN_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  if (!skingen::MakeExample(root)) return 1;  // the skin guide's example, in docs/
  const bool ok = MakeDefault(root) && MakeCompact(root);
  return ok ? 0 : 1;
}
