#include "skinning/skin_pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "skinning/skin_file.h"
#include "skinning/skin_limits.h"
#include "skinning/skin_loader.h"
#include "text/integer_text.h"
#include "text/text_util.h"

namespace kesto {
namespace {

QImage Decode(const TSkinFolder& folder, const std::string& name, const char* format, TSkinBudget* budget) {
  const std::unique_ptr<QFile> file = folder.Open(name);
  QImageReader reader(file.get(), format);
  // The size the header claims is paid for before a pixel is decoded; a
  // format that cannot tell it beforehand is held to what the budget has
  // left by the reader's own allocation limit (in MB of 32-bit pixels).
  TSkinBudget own;
  TSkinBudget& pixels = budget != nullptr ? *budget : own;
  const QSize claimed = reader.size();
  const std::string what = QCoreApplication::translate("kesto::SkinPictures", "The file %1")
                               .arg(QString::fromStdString(folder.PathOf(name)))
                               .toStdString();
  if (claimed.isValid()) pixels.Take(what, claimed.width(), claimed.height());
  reader.setAllocationLimit(static_cast<int>(std::max<std::int64_t>(1, pixels.Left() * 4 >> 20)));
  QImage picture = reader.read();
  if (picture.isNull())
    throw ESkinError(QCoreApplication::translate("kesto::SkinPictures", "The bitmap image is not valid").toStdString());
  if (!claimed.isValid() || claimed != picture.size()) pixels.Take(what, picture.width(), picture.height());
  return picture.convertToFormat(QImage::Format_RGB32);
}

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  return extension;
}

}  // namespace

QImage LoadSkinBitmap(const TSkinFolder& folder, const std::string& name, TSkinBudget* budget) {
  return Decode(folder, name, "BMP", budget);
}

QImage LoadSkinPicture(const TSkinFolder& folder, const std::string& name, TSkinBudget* budget) {
  // Where the file is and what it is come before what its name promises: a
  // name that leads out of the folder is reported as such, whatever it ends in.
  folder.Open(name);
  const std::string extension = LowerExtension(name);
  QByteArray format = QByteArray::fromStdString(ToLowerAscii(extension));
  if (format == "jpg") format = "jpeg";
  if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
    throw ESkinError(QCoreApplication::translate("kesto::SkinPictures", "Pictures of the extension .%1 cannot be read")
                         .arg(QString::fromStdString(extension))
                         .toStdString());
  return Decode(folder, name, format.constData(), budget);
}

// A skin's numbers have never taken "0x", and a negative one must fit 32
// bits: skins that load today must load the same, and no more.
std::int32_t SkinInteger(const std::string& text) {
  const auto value = ParseSignedInt32(text, {.zeroXHex = false, .negativeHexWraps = false});
  if (!value)
    throw ESkinError(QCoreApplication::translate("kesto::SkinPictures", "'%1' is not an integer")
                         .arg(QString::fromStdString(text))
                         .toStdString());
  return *value;
}

}  // namespace kesto
