// Whether the machine's fonts draw a text: checked on this machine's fonts
// and, in a child process, on a font configuration that has Latin fonts only.
#include "gfx/glyph_coverage.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace kesto {
namespace {

// Tell the child apart from the normal run.
constexpr const char* kLatinOnly = "KESTO_TEST_LATIN_FONTS_ONLY";

const QString kJapanese = QString::fromUtf8("メモリの最適化TCP/IP接続の表示更新間隔");

TEST(GlyphCoverage, LatinTextIsDrawnAndAPrivateUseCharacterIsNot) {
  EXPECT_TRUE(FontsCanDraw(QStringLiteral("Optimise Memory"), QApplication::font()));
  // U+E000 is in no font of a plain desktop: the check sees the empty box.
  EXPECT_FALSE(FontsCanDraw(QStringLiteral("OK ") + QChar(0xE000), QApplication::font()));
}

TEST(GlyphCoverage, JapaneseIsDrawnWhenACjkFontIsInstalled) {
  if (qEnvironmentVariableIsSet(kLatinOnly)) GTEST_SKIP() << "the child's fonts are Latin only";
  // scripts/setup.sh installs fonts-ipafont-gothic; the package depends on one.
  EXPECT_TRUE(FontsCanDraw(kJapanese, QApplication::font()));
}

// Run by the test below in a process whose fontconfig knows DejaVu only.
TEST(GlyphCoverageLatinOnly, JapaneseIsNotDrawn) {
  if (!qEnvironmentVariableIsSet(kLatinOnly)) GTEST_SKIP() << "run by AFontSetWithoutJapaneseCannotDrawIt";
  EXPECT_TRUE(FontsCanDraw(QStringLiteral("Optimise Memory"), QApplication::font()));
  EXPECT_FALSE(FontsCanDraw(kJapanese, QApplication::font()));
}

TEST(GlyphCoverage, AFontSetWithoutJapaneseCannotDrawIt) {
  if (qEnvironmentVariableIsSet(kLatinOnly)) GTEST_SKIP() << "the child";
  test::TempDir dir;
  const std::string config = dir.Path() + "/fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                           "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <cachedir>"
                        << dir.Path() << "/cache</cachedir>\n</fontconfig>\n";
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("FONTCONFIG_FILE", QString::fromStdString(config));
  environment.insert(kLatinOnly, "1");
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GlyphCoverageLatinOnly.*"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray output = child.readAllStandardOutput();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << child.readAllStandardError().toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace kesto
