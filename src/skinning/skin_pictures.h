#pragma once
// Reading a skin's pictures and numbers, with the messages a skin author sees.
#include <QImage>

#include <cstdint>
#include <string>

namespace kesto {

class TSkinBudget;
class TSkinFolder;

// A Windows bitmap (glyphs, bars, buttons) named `name` in the skin's
// folder, as RGB32. The file is opened as TSkinFolder::Open allows; the
// picture's size, read from its header before anything is decoded, is taken
// from `budget` (when given; the picture must fit kMaxSkinPixels and
// kMaxSkinSide in any case). Throws ESkinError: the folder's messages,
// "The bitmap image is not valid", or the budget's.
QImage LoadSkinBitmap(const TSkinFolder& folder, const std::string& name, TSkinBudget* budget = nullptr);

// The background: any picture format the program can read, chosen by the
// file's extension. Throws ESkinError as LoadSkinBitmap, and with
// "Pictures of the extension .%s cannot be read" for an extension of no known format.
QImage LoadSkinPicture(const TSkinFolder& folder, const std::string& name, TSkinBudget* budget = nullptr);

// A decimal (or "$" hexadecimal) 32-bit integer. Throws ESkinError
// "'%s' is not an integer".
std::int32_t SkinInteger(const std::string& text);

}  // namespace kesto
