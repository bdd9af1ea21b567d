#pragma once
// Reading a skin's pictures and numbers, with the messages a skin author sees.
#include <QImage>

#include <cstdint>
#include <string>

namespace kesto {

// A Windows bitmap (glyphs, bars, buttons), as RGB32. Throws ESkinError:
// "ファイル %s は開けません" or "ビットマップイメージが不正です".
QImage LoadSkinBitmap(const std::string& path);

// The background: any picture format the program can read, chosen by the
// file's extension. Throws ESkinError, with "拡張子 .%s の画像形式は処理できません"
// for an extension of no known format.
QImage LoadSkinPicture(const std::string& path);

// A decimal (or "$" hexadecimal) 32-bit integer. Throws ESkinError
// "'%s' は整数ではありません".
std::int32_t SkinInteger(const std::string& text);

}  // namespace kesto
