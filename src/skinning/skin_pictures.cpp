#include "skinning/skin_pictures.h"

#include <QFile>
#include <QImageReader>

#include <charconv>
#include <filesystem>

#include "skinning/skin_loader.h"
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

std::int32_t SkinInteger(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (!digits.empty() && digits.front() == '$') {
    base = 16;
    digits.remove_prefix(1);
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  const bool whole = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
  if (negative) value = -value;
  if (!whole || digits.front() == '-' || value < INT32_MIN || value > (base == 16 ? 0xFFFFFFFFll : INT32_MAX))
    throw ESkinError("'" + text + "' は整数ではありません");
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace kesto
