#include "skinning/skin_title.h"

#include <QHash>

#include <filesystem>

#include "skinning/skin_file.h"
#include "skinning/skin_loader.h"
#include "text/text_util.h"
#include "xml/xml_scanner.h"

namespace kesto {
namespace {

// Thrown by the scanner's handler at the first element: nothing after it is read.
struct FirstElementSeen {};

}  // namespace

std::string SkinTitleOf(std::string_view document) {
  TXmlScanner scanner;
  scanner.SetNormalize(true);
  std::string title;
  scanner.OnStartTag = [&title](TXmlScanner& sender, const std::string& name, const TAttrList& attributes) {
    const TXmlParser& parser = sender.XmlParser();
    // A tag cut off by the end of what was read runs to the end: its last
    // value may be a fragment.
    const bool complete = parser.CurFinal() < parser.Document().size() && parser.Document()[parser.CurFinal()] == '>';
    if (complete && ToLowerAscii(name) == "skin") {
      for (const TAttr& attribute : attributes)
        if (ToLowerAscii(attribute.Name) == "title") {
          title = attribute.Value;  // the first-written of repeated names comes last, as the loader applies it
        }
    }
    throw FirstElementSeen{};
  };
  scanner.OnEmptyTag = scanner.OnStartTag;
  scanner.OnTranslateEncoding = [](TXmlScanner&, const std::string& encoding, const std::string& source) {
    return SkinTextToUtf8(encoding, source);
  };
  scanner.LoadFromBuffer(document);
  try {
    scanner.Execute();
  } catch (const FirstElementSeen&) {
  }
  return title;
}

QString CleanSkinTitle(const std::string& title) {
  // Invalid UTF-8 becomes U+FFFD, seen as such rather than dropped.
  const QString simple = QString::fromStdString(title).simplified();
  QString kept;
  kept.reserve(simple.size());
  for (const QChar ch : simple) {
    const QChar::Category category = ch.category();
    if (category == QChar::Other_Control || category == QChar::Other_Format) continue;
    kept.append(ch);
  }
  kept = kept.simplified();
  // Counted in characters, not UTF-16 units: a cut never splits a pair.
  const QList<uint> codes = kept.toUcs4();
  if (codes.size() <= kMaxSkinTitleChars) return kept;
  QString cut = QString::fromUcs4(codes.constData(), kMaxSkinTitleChars - 1).trimmed();
  return cut + QChar(0x2026);
}

QString SkinMenuName(const std::string& path) {
  QString name;
  try {
    const QByteArray start = ReadSkinFileStart(path, kSkinTitleReadBytes);
    name = CleanSkinTitle(SkinTitleOf(std::string_view(start.constData(), static_cast<std::size_t>(start.size()))));
  } catch (...) {
    // Unreadable: the file's own name stands.
  }
  if (!name.isEmpty()) return name;
  return QString::fromStdString(std::filesystem::path(path).stem().string());
}

std::vector<QString> SkinMenuNames(const std::vector<std::string>& paths) {
  std::vector<QString> names;
  names.reserve(paths.size());
  for (const std::string& path : paths) names.push_back(SkinMenuName(path));
  QHash<QString, int> uses;
  for (const QString& name : names) ++uses[name];
  for (std::size_t i = 0; i < names.size(); ++i)
    if (uses.value(names[i]) > 1) {
      const std::string folder = std::filesystem::path(paths[i]).parent_path().filename().string();
      names[i] += QStringLiteral(" (%1)").arg(CleanSkinTitle(folder));
    }
  return names;
}

}  // namespace kesto
