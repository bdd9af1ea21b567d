// The sensors skin: the machine's sensors at a glance, in the default skin's
// palette and pixel font. Every value is a one-times glyph in one column of
// right-aligned meters; a sensor the machine lacks leaves its meter hidden
// and its bar empty, so a server without battery or temperature still looks
// whole.
#include "sensors_skin.h"

#include <string>

#include "pixel_font.h"
#include "skin_drawing.h"

namespace skingen {
namespace {

constexpr int kWidth = 236, kHeight = 188;
constexpr int kCores = 8;
// The meters' glyph cell: the font's 5 x 7 with room around it.
constexpr int kCellWidth = 7, kCellHeight = 9;
// The per-core bars: kCores of them side by side in one well.
constexpr int kCoreLeft = 14, kCoreTop = 39, kCoreWidth = 10, kCoreHeight = 32, kCorePitch = 13;

// "°C" in one glyph cell (a meter's suffix is one cell): a two-pixel degree
// square and a narrow C.
QImage DegreesCelsius(QRgb ink) {
  const char* const rows[9] = {"       ", "##  ###", "## #   ", "   #   ", "   #   ",
                               "   #   ", "   #   ", "    ###", "       "};
  QImage image = Blank(kCellWidth, kCellHeight, kMagenta);
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (rows[y][x] == '#') image.setPixel(x, y, ink);
  return image;
}

// A mains plug, shown whole as a gauge at 100 (on mains) and not at all at 0.
QImage Plug(QRgb ink) {
  const char* const rows[9] = {" # # ", " # # ", "#####", "#####", "#####", " ### ", "  #  ", "  #  ", "     "};
  QImage image = Blank(5, 9, kMagenta);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 5; ++x)
      if (rows[y][x] == '#') image.setPixel(x, y, ink);
  return image;
}

// A gauge picture: a gradient along the bar's direction, cropped by the gauge
// to its position.
QImage Bar(int w, int h, QRgb from, QRgb to, bool vertical) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, vertical ? Mix(to, from, double(y) / (h - 1)) : Mix(from, to, double(x) / (w - 1)));
  return image;
}

const char* const kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Kestomon's sensors skin. The pictures are drawn by tools/skingen. -->
<skin title="Kestomon Sensors" author="The Kestomon developers" version="1.0"
      url="https://kestomon.example.org/" email="skins@kestomon.example.org">
  <window background="background.bmp" transparentcolor="FF00FF"/>

  <graph type="bar" data="cpu0" left="14" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu1" left="27" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu2" left="40" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu3" left="53" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu4" left="66" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu5" left="79" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu6" left="92" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>
  <graph type="bar" data="cpu7" left="105" top="39" barimage="bar_core.bmp" direction="bottomtotop"/>

  <meter data="cpu" right="224" top="27" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <meter data="temp" right="224" top="41" transparentcolor="FF00FF" suffix="deg_c.bmp"/>
  <meter data="load1" format="0.00" right="224" top="55" transparentcolor="FF00FF"/>
  <graph type="bar" data="ac" left="152" top="69" barimage="plug.bmp" transparentcolor="FF00FF"
         direction="lefttoright"/>
  <meter data="battery" right="224" top="69" transparentcolor="FF00FF" suffix="percent.bmp"/>

  <graph type="bar" data="disk_used:/" left="52" top="93" barimage="bar_disk.bmp" direction="lefttoright"/>
  <meter data="disk_used:/" right="224" top="92" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <meter data="disk_read" format="0.0" right="110" top="105" transparentcolor="FF00FF" suffix="unit_k.bmp"/>
  <meter data="disk_write" format="0.0" right="224" top="105" transparentcolor="FF00FF" suffix="unit_k.bmp"/>

  <meter data="net_in" format="0.0" right="110" top="124" transparentcolor="FF00FF" suffix="unit_k.bmp"/>
  <meter data="net_out" format="0.0" right="224" top="124" transparentcolor="FF00FF" suffix="unit_k.bmp"/>
  <graph type="area" data="net_in" left="12" top="137" right="110" bottom="177"
         backgroundcolor="0B1219" gridcolor="1E3447" linecolor="3FA7FF" gridsize="8"/>
  <graph type="area" data="net_out" left="128" top="137" right="224" bottom="177"
         backgroundcolor="0B1219" gridcolor="1E3447" linecolor="FFBE50" gridsize="8"/>

  <button action="hide" left="194" top="4" right="210" bottom="18" up="hide_up.bmp" over="hide_over.bmp"
          down="hide_down.bmp" transparentcolor="FF00FF" tooltip="Hide"/>
  <button action="exit" left="214" top="4" right="230" bottom="18" up="exit_up.bmp" over="exit_over.bmp"
          down="exit_down.bmp" transparentcolor="FF00FF" tooltip="Exit"/>
</skin>
)";

}  // namespace

bool MakeSensors(const QDir& root) {
  QDir dir(root.filePath("sensors"));
  dir.mkpath(".");
  const QRgb ink = qRgb(142, 240, 255), label = qRgb(111, 143, 176), title = qRgb(159, 196, 232);
  const QRgb well = qRgb(11, 18, 25), shadow = qRgb(8, 12, 17), light = qRgb(58, 78, 100);
  const QRgb rule = qRgb(58, 78, 100), slot = qRgb(22, 32, 43);

  QImage background = Panel(kWidth, kHeight, 12, qRgb(38, 52, 69), qRgb(20, 28, 38), qRgb(93, 122, 153), kMagenta);
  DrawText(background, 14, 8, "SENSORS", title);
  FillRect(background, 10, 21, kWidth - 20, 1, rule);

  // The cores: a slot per core, so a core the machine lacks shows as an empty one.
  DrawText(background, 12, 28, "CORES", label);
  Well(background, 12, 38, 106, 34, well, shadow, light);
  for (int i = 0; i < kCores; ++i) {
    const int x = kCoreLeft + i * kCorePitch;
    FillRect(background, x, kCoreTop, kCoreWidth, kCoreHeight, slot);
    DrawText(background, x + 2, 75, std::string(1, char('0' + i)), label);
  }
  // The processor beside them; the plug of mains power sits between BAT and its value.
  DrawText(background, 128, 28, "CPU", label);
  DrawText(background, 128, 42, "TEMP", label);
  DrawText(background, 128, 56, "LOAD", label);
  DrawText(background, 128, 70, "BAT", label);
  FillRect(background, 10, 86, kWidth - 20, 1, rule);

  // The root file system and the disks.
  DrawText(background, 12, 93, "DISK /", label);
  Well(background, 52, 93, 124, 7, well, shadow, light);
  DrawText(background, 12, 106, "READ", label);
  DrawText(background, 128, 106, "WRITE", label);
  FillRect(background, 10, 118, kWidth - 20, 1, rule);

  // The network: received and sent, each with its graph. The graphs sit side
  // by side, each opaque: one drawn over the other would have the window
  // compose every pixel of both at every refresh.
  DrawArrow(background, 12, 125, false, label);
  DrawText(background, 20, 125, "DOWN", label);
  DrawArrow(background, 128, 125, true, label);
  DrawText(background, 136, 125, "UP", label);
  Well(background, 12, 137, 98, 40, well, shadow, light);
  Well(background, 128, 137, 96, 40, well, shadow, light);
  bool ok = Save(background, dir.filePath("background.bmp"));

  ok = SaveGlyphs(dir, kCellWidth, kCellHeight, 1, ink, kMagenta, "%K") && ok;
  ok = Save(DegreesCelsius(ink), dir.filePath("deg_c.bmp")) && ok;
  ok = Save(Plug(qRgb(255, 214, 102)), dir.filePath("plug.bmp")) && ok;
  ok = Save(Bar(kCoreWidth, kCoreHeight, qRgb(87, 227, 137), qRgb(255, 190, 80), true), dir.filePath("bar_core.bmp")) &&
       ok;
  ok = Save(Bar(124, 7, qRgb(63, 167, 255), qRgb(200, 120, 255), false), dir.filePath("bar_disk.bmp")) && ok;
  ok = SaveButton(dir, "exit", 16, 14, Letter('X')) && ok;
  ok = SaveButton(dir, "hide", 16, 14, Letter('-')) && ok;
  return WriteText(dir.filePath("sensors.xml"), kXml) && ok;
}

}  // namespace skingen
