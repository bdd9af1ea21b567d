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
#include "sensors_skin.h"
#include "skin_drawing.h"

namespace {

using namespace skingen;

// The default skin: every value, two graphs, two gauges and six buttons.
bool MakeDefault(const QDir& root) {
  // Each skin gets its own folder under root; mkpath creates it and any missing parents.
  QDir dir(root.filePath("default"));
  dir.mkpath(".");
  const QRgb ink = qRgb(142, 240, 255), label = qRgb(111, 143, 176), title = qRgb(159, 196, 232);
  const QRgb well = qRgb(11, 18, 25), shadow = qRgb(8, 12, 17), light = qRgb(58, 78, 100);
  const int W = 256, H = 176;

  // The magenta key is the colour the XML's window and meters name as transparentcolor FF00FF, so
  // the area outside the rounded corners shows through.
  QImage background = Panel(W, H, 12, qRgb(38, 52, 69), qRgb(20, 28, 38), qRgb(93, 122, 153), kMagenta);
  FillRect(background, 10, 21, W - 20, 1, qRgb(58, 78, 100));
  DrawText(background, 14, 8, "KESTOMON", title);
  const char* labels[] = {"CPU", "MEM", "SWAP", "NET", "NET", "FREE"};
  // Each label sits in the middle of its meter's glyph row. The CPU meter's top is 26, and its
  // 16-pixel cells hold a 14-pixel glyph from row 27 to 40; the 7-pixel label at row 30 spans rows
  // 30 to 36.
  const int rows[] = {30, 66, 88, 110, 128, 154};
  for (int i = 0; i < 6; ++i) DrawText(background, 12, rows[i], labels[i], label);
  DrawArrow(background, 32, 110, false, label);               // received
  DrawArrow(background, 32, 128, true, label);                // sent
  // The well's inside matches the graph's rectangle in the XML: 120 x 32 at (124, 24) gives right
  // 244 and bottom 56, and the rim lies just outside it.
  Well(background, 124, 24, 120, 32, well, shadow, light);    // CPU graph
  // This well has the size of the 120 x 10 bar pictures below, which the gauge at (124, 65) crops.
  Well(background, 124, 65, 120, 10, well, shadow, light);    // memory gauge
  Well(background, 124, 87, 120, 10, well, shadow, light);    // swap gauge
  Well(background, 124, 110, 120, 26, well, shadow, light);   // network graph
  // The strip spans 123 to 244 across and 146 to 165 down, around the four 20 x 16 buttons that
  // the XML places at top 148.
  FillRect(background, 123, 146, 122, 20, qRgb(29, 40, 53));  // the button strip
  bool ok = Save(background, dir.filePath("background.bmp"));

  // The cells are 12 x 16 at scale 2; "%KM" adds percent.bmp, unit_k.bmp and unit_m.bmp, the
  // suffixes the meters below name.
  ok = SaveGlyphs(dir, 12, 16, 2, ink, kMagenta, "%KM") && ok;

  // Bars: a gradient the gauges crop to their position.
  QImage bar = Blank(120, 10, well);
  // Rows 0 and 9 keep the well colour, leaving a dark line above and below the gradient. Dividing
  // by 119 gives column 0 the start colour and column 119 the end colour; column 60 gets red 87 +
  // 168 × 60 / 119 ≈ 172.
  for (int x = 0; x < 120; ++x)
    for (int y = 1; y < 9; ++y) bar.setPixel(x, y, Mix(qRgb(87, 227, 137), qRgb(255, 190, 80), x / 119.0));
  ok = Save(bar, dir.filePath("bar_mem.bmp")) && ok;
  QImage swapBar = Blank(120, 10, well);
  for (int x = 0; x < 120; ++x)
    for (int y = 1; y < 9; ++y) swapBar.setPixel(x, y, Mix(qRgb(63, 167, 255), qRgb(200, 120, 255), x / 119.0));
  ok = Save(swapBar, dir.filePath("bar_swap.bmp")) && ok;

  // The title-bar buttons are 16 x 14, matching the XML's hide and exit rectangles, for example
  // 234 to 250 by 4 to 18.
  ok = SaveButton(dir, "exit", 16, 14, Letter('X')) && ok;
  ok = SaveButton(dir, "hide", 16, 14, Letter('-')) && ok;
  // The strip's buttons are 20 x 16 to fit rectangles such as 126 to 146 by 148 to 164. The second
  // argument only names the files, which is why the XML's tcpwindow action uses tcp_up.bmp.
  ok = SaveButton(dir, "defrag", 20, 16, Letter('M')) && ok;
  ok = SaveButton(dir, "settime", 20, 16, ClockIcon) && ok;
  ok = SaveButton(dir, "tcp", 20, 16, Letter('T')) && ok;
  ok = SaveButton(dir, "setting", 20, 16, GearIcon) && ok;

  // Every coordinate here has to agree with the drawing above. The meters are right-aligned at x
  // 118, just left of the wells that start at 124.
  const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Kestomon's default skin. The pictures are drawn by tools/skingen. -->
<skin title="Kestomon Default" author="The Kestomon developers" version="1.0"
      url="https://kestomon.example.org/" email="skins@kestomon.example.org">
  <window background="background.bmp" transparentcolor="FF00FF"/>

  <meter data="cpu" right="118" top="26" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <graph type="line" data="cpu" left="124" top="24" right="244" bottom="56"
         backgroundcolor="0B1219" gridcolor="1E3447" linecolor="57E389" gridsize="8"/>

  <meter data="mem_usage" right="118" top="62" transparentcolor="FF00FF" suffix="unit_m.bmp"/>
  <graph type="bar" data="mem_usage" left="124" top="65" barimage="bar_mem.bmp"
         backgroundcolor="0B1219" direction="lefttoright"/>

  <meter data="swap" right="118" top="84" transparentcolor="FF00FF" suffix="percent.bmp"/>
  <graph type="bar" data="swap" left="124" top="87" barimage="bar_swap.bmp"
         backgroundcolor="0B1219" direction="lefttoright"/>

  <meter data="net_in" format="0.0" right="118" top="106" transparentcolor="FF00FF" suffix="unit_k.bmp"/>
  <meter data="net_out" format="0.0" right="118" top="124" transparentcolor="FF00FF" suffix="unit_k.bmp"/>
  <graph type="area" data="net_in" left="124" top="110" right="244" bottom="136"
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

// A compact pill on a green key: CPU with its graph, memory as a gauge, and
// the network's speeds.
bool MakeCompact(const QDir& root) {
  QDir dir(root.filePath("compact"));
  dir.mkpath(".");
  const QRgb ink = qRgb(255, 214, 102), label = qRgb(170, 150, 120);
  const QRgb well = qRgb(20, 16, 12), shadow = qRgb(12, 10, 8), light = qRgb(90, 76, 60);
  const int W = 280, H = 44;

  // A radius of 20 on a 44-pixel height leaves only rows 20 to 23 straight at each end, which
  // gives the pill shape; the key here is green.
  QImage background = Panel(W, H, 20, qRgb(64, 52, 40), qRgb(34, 28, 22), qRgb(140, 118, 90), kGreenKey);
  DrawText(background, 16, 9, "CPU", label);
  DrawText(background, 16, 28, "MEM", label);
  // The inside spans 92 to 164 by 7 to 21, the CPU line graph's rectangle in the XML. The well
  // below holds the 72 x 8 memory bar at (92, 28).
  Well(background, 92, 7, 72, 14, well, shadow, light);
  Well(background, 92, 28, 72, 8, well, shadow, light);
  // The network: received above, sent below, each behind its arrow.
  DrawArrow(background, 174, 10, false, label);
  DrawArrow(background, 174, 27, true, label);
  bool ok = Save(background, dir.filePath("background.bmp"));
  // The cells are 8 x 12 at scale 1, so each glyph starts (12 - 7) / 2 = 2 rows down.
  ok = SaveGlyphs(dir, 8, 12, 1, ink, kGreenKey, "%K") && ok;

  QImage bar = Blank(72, 8, well);
  for (int x = 0; x < 72; ++x)
    for (int y = 1; y < 7; ++y) bar.setPixel(x, y, Mix(qRgb(255, 214, 102), qRgb(255, 120, 60), x / 71.0));
  ok = Save(bar, dir.filePath("bar.bmp")) && ok;
  // SaveButton always draws on magenta, so the XML gives these buttons transparentcolor FF00FF
  // while the window and meters use 00FF00.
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
  <meter data="net_in" format="0.0" right="240" top="8" transparentcolor="00FF00" suffix="unit_k.bmp"/>
  <meter data="net_out" format="0.0" right="240" top="25" transparentcolor="00FF00" suffix="unit_k.bmp"/>
  <button action="hide" left="250" top="6" right="266" bottom="20" up="hide_up.bmp" over="hide_over.bmp"
          down="hide_down.bmp" transparentcolor="FF00FF" tooltip="Hide"/>
  <button action="exit" left="250" top="24" right="266" bottom="38" up="exit_up.bmp" over="exit_over.bmp"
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
  // The example goes to docs/skin-example beside root; if it fails, no skin is drawn.
  if (!skingen::MakeExample(root)) return 1;  // the skin guide's example, in docs/
  // The && stops at the first skin that fails, so the later skins are not drawn; within a skin,
  // every file is still attempted.
  const bool ok = MakeDefault(root) && MakeCompact(root) && MakeSensors(root);
  return ok ? 0 : 1;
}
