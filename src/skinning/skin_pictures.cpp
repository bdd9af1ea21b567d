#include "skinning/skin_pictures.h"

#include <QFile>
#include <QImageReader>

#include <filesystem>

#include "skinning/skin_loader.h"
#include "text/integer_text.h"
#include "text/text_util.h"

namespace kesto {
namespace {

QImage Decode(const std::string& path, const char* format, const char* invalidMessage) {
  QFile file(QString::fromStdString(path));
  if (std::filesystem::is_directory(path) || !file.open(QIODevice::ReadOnly))
    throw ESkinError("ファイル " + path + " は開けません");
  QImageReader reader(&file, format);
  QImage picture = reader.read();
  if (picture.isNull()) throw ESkinError(invalidMessage);
  return picture.convertToFormat(QImage::Format_RGB32);
}

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  return extension;
}

}  // namespace

QImage LoadSkinBitmap(const std::string& path) { return Decode(path, "BMP", "ビットマップイメージが不正です"); }

QImage LoadSkinPicture(const std::string& path) {
  const std::string extension = LowerExtension(path);
  QByteArray format = QByteArray::fromStdString(ToLowerAscii(extension));
  if (format == "jpg") format = "jpeg";
  if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
    throw ESkinError("拡張子 ." + extension + " の画像形式は処理できません");
  return Decode(path, format.constData(), "ビットマップイメージが不正です");
}

// A skin's numbers have never taken "0x", and a negative one must fit 32
// bits: skins that load today must load the same, and no more.
std::int32_t SkinInteger(const std::string& text) {
  const auto value = ParseSignedInt32(text, {.zeroXHex = false, .negativeHexWraps = false});
  if (!value) throw ESkinError("'" + text + "' は整数ではありません");
  return *value;
}

}  // namespace kesto
