/*
 * Writes a small skin into a folder for tests that break one part at a time. WriteSkin creates the
 * folder and draws a 100x50 background whose top-left 4x4 corner is in the window's transparent
 * colour FF00FF. It then writes ten digit glyphs plus the bar and button pictures through
 * WriteBitmap, and last the XML file with the caller's element lines placed before the closing
 * tag.
 */
#include "cli/skin_fixture.h"

#include <filesystem>
#include <fstream>

namespace kesto::test {

void WriteBitmap(const std::string& path, int width, int height, QRgb color) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(color);
  picture.save(QString::fromStdString(path), "BMP");
}

std::string WriteSkin(const std::string& folder, const std::string& elements, const std::string& name) {
  std::filesystem::create_directories(folder);
  QImage background(100, 50, QImage::Format_RGB32);
  background.fill(qRgb(30, 40, 50));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) background.setPixel(x, y, qRgb(255, 0, 255));  // a cut-away corner
  background.save(QString::fromStdString(folder + "/background.bmp"), "BMP");
  for (int digit = 0; digit <= 9; ++digit)
    WriteBitmap(folder + "/" + std::to_string(digit) + ".bmp", kGlyphWidth, kGlyphHeight, qRgb(200, 20 * digit, 0));
  WriteBitmap(folder + "/bar.bmp", 20, 5);
  WriteBitmap(folder + "/up.bmp", 10, 10);
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<skin title=\"Test\">\n"
                                           "  <window background=\"background.bmp\" transparentcolor=\"FF00FF\"/>\n"
                                        << elements << "</skin>\n";
  return path;
}

}  // namespace kesto::test
