#pragma once
// A small, correct skin written into a folder: a 100x50 background, digit
// glyphs of 7x11, a 20x5 bar and 10x10 button pictures. Tests break one
// thing at a time in it.
#include <QImage>

#include <string>

namespace kesto::test {

inline constexpr int kGlyphWidth = 7;
inline constexpr int kGlyphHeight = 11;

// Writes the pictures into `folder` (created) and the skin file `name` with
// the lines of `elements` between the window element and the closing tag.
// The skin's first element line is line 4. Returns the skin file's path.
std::string WriteSkin(const std::string& folder, const std::string& elements, const std::string& name = "skin.xml");

void WriteBitmap(const std::string& path, int width, int height, QRgb color = qRgb(40, 200, 90));

}  // namespace kesto::test
