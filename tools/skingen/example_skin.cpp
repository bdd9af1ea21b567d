// The worked example of docs/skins.md. The guide builds its skin file up
// step by step; this draws the pictures those steps name, and the finished
// file, which the guide's last step shows word for word (a test holds the
// two together). Everything is drawn pixel by pixel, with hard edges, so
// that no edge blends into the key colour.
#include "example_skin.h"

#include <QFile>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <string>

#include "pixel_font.h"
#include "skin_drawing.h"

namespace skingen {
namespace {

constexpr QRgb kKey = qRgb(255, 0, 255);  // FF00FF: cut out of the window, left out of widgets
constexpr QRgb kWell = qRgb(14, 12, 24);  // 0E0C18: inside the graph and gauge wells
constexpr QRgb kInk = qRgb(255, 220, 130);
constexpr QRgb kLabel = qRgb(160, 150, 210);
constexpr QRgb kRim = qRgb(120, 110, 180);

// A sunken well for a graph or a gauge, drawn around the widget's area.
void Well(QImage& image, int x, int y, int w, int h) {
  FillRect(image, x - 1, y - 1, w + 2, h + 2, qRgb(8, 7, 14));
  FillRect(image, x - 1, y + h, w + 2, 1, qRgb(70, 64, 110));
  FillRect(image, x + w, y - 1, 1, h + 2, qRgb(70, 64, 110));
  FillRect(image, x, y, w, h, kWell);
}

bool Save(const QImage& image, const QDir& dir, const QString& name) {
  if (image.save(dir.filePath(name), "BMP")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(dir.filePath(name)));
  return false;
}

// One 12 x 16 glyph cell: a character of the pixel font at twice its size.
QImage Glyph(char ch) {
  QImage cell = Blank(12, 16, kKey);
  DrawText(cell, 1, 1, std::string(1, ch), kInk, 2);
  return cell;
}

// The degree sign, which the pixel font lacks: a small ring at the top.
QImage DegreeGlyph() {
  QImage cell = Blank(12, 16, kKey);
  const char* ring[] = {" ## ", "#  #", "#  #", " ## "};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (ring[row][col] == '#') FillRect(cell, 2 + 2 * col, 1 + 2 * row, 2, 2, kInk);
  return cell;
}

// A gauge's full bar: a gradient between two colours, a row of the well above and below.
QImage Bar(QRgb from, QRgb to) {
  QImage bar = Blank(66, 8, kWell);
  for (int x = 0; x < 66; ++x)
    for (int y = 1; y < 7; ++y) bar.setPixel(x, y, Mix(from, to, x / 65.0));
  return bar;
}

// A 16 x 14 button in its three looks, with a letter of the pixel font.
bool Button(const QDir& dir, const QString& name, char letter) {
  struct Look {
    const char* suffix;
    QRgb face, rim, ink;
    int shift;
  } const looks[] = {
      {"up", qRgb(52, 46, 86), kRim, qRgb(200, 190, 240), 0},
      {"over", qRgb(72, 64, 118), kInk, qRgb(255, 240, 200), 0},
      {"down", qRgb(30, 26, 50), kRim, kInk, 1},
  };
  bool ok = true;
  for (const Look& look : looks) {
    QImage image = Panel(16, 14, 4, look.face, look.face, look.rim, kKey);
    DrawText(image, 5 + look.shift, 3 + look.shift, std::string(1, letter), look.ink);
    ok = Save(image, dir, QString("%1_%2.bmp").arg(name, look.suffix)) && ok;
  }
  return ok;
}

// The finished skin: the guide's last step.
constexpr const char* kSkinFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin title="My First Skin" author="A. Skinmaker" version="1.0">
  <window background="background.bmp" transparentcolor="FF00FF"/>

  <meter data="cpu" right="100" top="26" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <graph type="line" data="cpu" left="106" top="26" right="172" bottom="50"
         backgroundcolor="0E0C18" gridcolor="2C2848" linecolor="FFDC82" gridsize="6"/>

  <meter data="mem_usage" right="100" top="58" transparentcolor="FF00FF" suffix="unit_m.bmp"/>
  <graph type="bar" data="mem_usage" left="106" top="62" barimage="bar_mem.bmp" backgroundcolor="0E0C18"/>

  <meter data="temp" right="100" top="82" transparentcolor="FF00FF" suffix="degree.bmp"/>
  <graph type="area" data="temp" left="106" top="82" right="172" bottom="98" linecolor="FF8A5C"/>

  <meter data="battery" right="100" top="110" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <graph type="bar" data="battery" left="106" top="114" barimage="bar_battery.bmp"/>

  <button action="hide" left="144" top="5" right="160" bottom="19" tooltip="Hide"
          up="hide_up.bmp" over="hide_over.bmp" down="hide_down.bmp"/>
  <button action="exit" left="164" top="5" right="180" bottom="19" tooltip="Exit"
          up="exit_up.bmp" over="exit_over.bmp" down="exit_down.bmp"/>
</skin>
)";

}  // namespace

bool MakeExample(const QDir& root) {
  QDir dir(root.filePath("../docs/skin-example"));
  dir.mkpath(".");

  // The window: a rounded panel on the key colour, its labels and the wells
  // the widgets sit in drawn once into the picture.
  QImage background = Panel(184, 136, 10, qRgb(44, 40, 72), qRgb(24, 22, 40), kRim, kKey);
  DrawText(background, 12, 9, "MY SKIN", kLabel);
  FillRect(background, 10, 22, 164, 1, qRgb(70, 64, 110));
  const char* labels[] = {"CPU", "MEM", "TEMP", "BAT"};
  const int rows[] = {30, 62, 86, 114};
  for (int i = 0; i < 4; ++i) DrawText(background, 12, rows[i], labels[i], kLabel);
  Well(background, 106, 26, 66, 24);  // CPU graph
  Well(background, 106, 62, 66, 8);   // memory gauge
  Well(background, 106, 82, 66, 16);  // temperature graph
  Well(background, 106, 114, 66, 8);  // battery gauge
  bool ok = Save(background, dir, "background.bmp");

  for (char d = '0'; d <= '9'; ++d) ok = Save(Glyph(d), dir, QString("%1.bmp").arg(d)) && ok;
  ok = Save(Glyph('.'), dir, "dot.bmp") && ok;
  ok = Save(Glyph('%'), dir, "percent.bmp") && ok;
  ok = Save(Glyph('M'), dir, "unit_m.bmp") && ok;
  ok = Save(DegreeGlyph(), dir, "degree.bmp") && ok;

  ok = Save(Bar(qRgb(110, 200, 255), qRgb(190, 130, 255)), dir, "bar_mem.bmp") && ok;
  ok = Save(Bar(qRgb(255, 96, 80), qRgb(96, 220, 120)), dir, "bar_battery.bmp") && ok;
  ok = Button(dir, "hide", '-') && ok;
  ok = Button(dir, "exit", 'X') && ok;

  QFile file(dir.filePath("example.xml"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(kSkinFile) == qint64(std::char_traits<char>::length(kSkinFile)) && ok;
}

}  // namespace skingen
