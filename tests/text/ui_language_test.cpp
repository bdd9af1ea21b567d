// The interface's language: which one a run chooses, and what installing it
// changes in the texts of every part of the program.
#include "text/ui_language.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text/qt_own_texts.h"

namespace kesto {
namespace {

// Each row passes the setting and five environment values, with an empty string standing for
// unset. The rows pin the order KESTOMON_LANG, then the setting, then LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG. For example, LANGUAGE "en:ja" gives English even with LANG at ja_JP,
// because only its first entry is read.
TEST(UiLanguageChoice, TheVariableBeatsTheSettingWhichBeatsTheLocale) {
  using S = LanguageSetting;
  constexpr auto en = UiLanguage::kEnglish;
  constexpr auto ja = UiLanguage::kJapanese;
  struct Row {
    const char* name;
    LanguageSetting setting;
    const char* kestomonLang;
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    UiLanguage expected;
    bool warns;
  } const rows[] = {
      {"nothing set is English", S::kAutomatic, "", "", "", "", "", en, false},
      {"LANG ja_JP.UTF-8", S::kAutomatic, "", "", "", "", "ja_JP.UTF-8", ja, false},
      {"LANG ja", S::kAutomatic, "", "", "", "", "ja", ja, false},
      {"LANG en_US.UTF-8", S::kAutomatic, "", "", "", "", "en_US.UTF-8", en, false},
      {"LANG C", S::kAutomatic, "", "", "", "", "C", en, false},
      {"LANG jam_JM (another language)", S::kAutomatic, "", "", "", "", "jam_JM", en, false},
      {"LC_MESSAGES beats LANG", S::kAutomatic, "", "", "", "ja_JP.UTF-8", "en_US.UTF-8", ja, false},
      {"LC_ALL beats LC_MESSAGES", S::kAutomatic, "", "", "en_GB.UTF-8", "ja_JP.UTF-8", "", en, false},
      {"LANGUAGE beats LC_ALL", S::kAutomatic, "", "ja", "C", "", "", ja, false},
      {"LANGUAGE's first entry counts", S::kAutomatic, "", "en:ja", "", "", "ja_JP.UTF-8", en, false},
      {"an empty variable is no choice", S::kAutomatic, "", "", "", "", "ja_JP.UTF-8", ja, false},
      {"the setting beats the locale", S::kEnglish, "", "", "", "", "ja_JP.UTF-8", en, false},
      {"Japanese setting in an English locale", S::kJapanese, "", "", "", "", "en_US.UTF-8", ja, false},
      {"KESTOMON_LANG beats the setting", S::kJapanese, "en", "", "", "", "", en, false},
      {"KESTOMON_LANG=ja beats the locale", S::kAutomatic, "ja", "", "", "", "en_US.UTF-8", ja, false},
      {"an unknown KESTOMON_LANG is ignored with a word", S::kJapanese, "fr", "", "", "", "en_US.UTF-8", ja, true},
      {"an unknown KESTOMON_LANG leaves the locale", S::kAutomatic, "JA", "", "", "", "ja_JP.UTF-8", ja, true},
  };
  for (const Row& row : rows) {
    // The braces fill the chooser's input in the same order as the Row fields after name, so
    // adding a field means keeping both orders in step.
    const LanguageChoice choice =
        ChooseUiLanguage({row.setting, row.kestomonLang, row.language, row.lcAll, row.lcMessages, row.lang});
    EXPECT_EQ(choice.language, row.expected) << row.name;
    EXPECT_EQ(!choice.warning.empty(), row.warns) << row.name;
    // The warning must quote the rejected value. The "JA" row shows that the match is
    // case-sensitive and that the choice then falls through to the locale.
    if (row.warns) {
      EXPECT_NE(choice.warning.find(row.kestomonLang), std::string::npos) << row.name;
    }
  }
}

TEST(UiLanguageChoice, TheSettingReadsItsThreeValuesAndTakesAnythingElseForAutomatic) {
  struct Row {
    const char* text;
    LanguageSetting setting;
  } const rows[] = {{"auto", LanguageSetting::kAutomatic},     {"English", LanguageSetting::kEnglish},
                    {"Japanese", LanguageSetting::kJapanese},  {"", LanguageSetting::kAutomatic},
                    {"japanese", LanguageSetting::kAutomatic}, {"ja", LanguageSetting::kAutomatic}};
  // Only the exact spellings "auto", "English" and "Japanese" count. Lower-case "japanese" and
  // "ja" become automatic, not an error.
  for (const Row& row : rows) EXPECT_EQ(ParseLanguageSetting(row.text), row.setting) << row.text;
  // The text written for each setting must read back as that same setting, so a saved choice
  // survives a restart.
  for (const LanguageSetting setting :
       {LanguageSetting::kAutomatic, LanguageSetting::kEnglish, LanguageSetting::kJapanese})
    EXPECT_EQ(ParseLanguageSetting(LanguageSettingText(setting)), setting);
}

class InstalledLanguage : public ::testing::Test {
 protected:
  // English is reinstalled after every test, including a failing one, so a Japanese translator
  // never leaks into later tests in the same process.
  void TearDown() override { InstallUiLanguage(UiLanguage::kEnglish); }
};

// The rows cover the program's own contexts and two of Qt's, so one install must cover both sets
// of texts.
TEST_F(InstalledLanguage, JapaneseTranslatesEachPartAndEnglishTakesItBack) {
  struct Row {
    const char* context;
    const char* source;
    const char* japanese;
  } const rows[] = {
      {"kesto::TrayMenu", "Optimise Memory", "メモリの最適化"},
      {"kesto::TrayMenu", "Setting (%1 MB)", "設定値(%1MB)"},
      {"kesto::TSetForm", "Refresh", "更新間隔"},
      {"kesto::TSetForm", "Language", "言語"},
      {"kesto::TNetstatForm", "Local Address", "ローカル アドレス"},
      {"kesto::SkinFile", "The file %1 cannot be opened", "ファイル %1 は開けません"},
      {"kesto::TimeAndMail", "Set the clock?", "修正しますか？"},
      {"kesto::TimedatedClock", "The clock is off by too much", "時刻のずれが大きすぎます"},
      {"QPlatformTheme", "Cancel", "キャンセル"},
      {"QLineEdit", "Select All", "すべて選択"},
  };
  InstallUiLanguage(UiLanguage::kJapanese);
  EXPECT_EQ(InstalledUiLanguage(), UiLanguage::kJapanese);
  for (const Row& row : rows) {
    EXPECT_EQ(QCoreApplication::translate(row.context, row.source).toStdString(), row.japanese) << row.source;
    // UiText must agree with QCoreApplication::translate for the same context and source.
    EXPECT_EQ(UiText(row.context, row.source).toStdString(), row.japanese) << row.source;
  }
  // Installing again replaces, never stacks.
  InstallUiLanguage(UiLanguage::kJapanese);
  // If installing stacked translators instead of replacing them, the second Japanese one would
  // still answer after this English install, and the sources below would come back translated.
  InstallUiLanguage(UiLanguage::kEnglish);
  EXPECT_EQ(InstalledUiLanguage(), UiLanguage::kEnglish);
  for (const Row& row : rows) EXPECT_EQ(QCoreApplication::translate(row.context, row.source), row.source);
}

TEST_F(InstalledLanguage, EveryOneOfQtsOwnTextsWeListHasAJapaneseTranslation) {
  InstallUiLanguage(UiLanguage::kJapanese);
  // Without this guard an empty list would pass the loop below without checking anything.
  ASSERT_FALSE(QtOwnTexts().empty());
  for (const QtOwnText& text : QtOwnTexts()) {
    const QString translated = QCoreApplication::translate(text.context, text.source);
    EXPECT_FALSE(translated.isEmpty()) << text.context << " " << text.source;
    // The key names and "OK" are the same in Japanese; everything else differs.
    if (QString(text.context) != "QShortcut" && QString(text.source) != "OK" && QString(text.source) != "&HTML:") {
      EXPECT_NE(translated, QString::fromUtf8(text.source)) << text.context << " " << text.source;
    }
  }
}

QString ReadText(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as an empty string, which the ASSERT_FALSE after the read
  // turns into a failure.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The messages of `ts` that are not translated, or that the code no longer has.
void ExpectAllTranslatedAndCurrent(const QString& ts) {
  // These are the three forms a message without its Japanese can take in the .ts file.
  static const QRegularExpression unfinished(
      QStringLiteral("<translation type=\"unfinished\">|<translation/>"
                     "|<translation></translation>"));
  // A message whose source text is gone is marked obsolete or vanished rather than deleted, so
  // these marks name text removed from the code.
  static const QRegularExpression leftOver(QStringLiteral("type=\"(obsolete|vanished)\""));
  QRegularExpressionMatch match = unfinished.match(ts);
  // The failure shows 260 characters starting 200 before the match. For a match at 150, std::max
  // clamps the start to 0 and the excerpt covers the first 260 characters.
  EXPECT_FALSE(match.hasMatch()) << ts.mid(std::max<qsizetype>(0, match.capturedStart() - 200), 260).toStdString();
  match = leftOver.match(ts);
  EXPECT_FALSE(match.hasMatch()) << ts.mid(std::max<qsizetype>(0, match.capturedStart() - 200), 260).toStdString();
}

// The translation file kept in the repository carries no message without
// its Japanese and none left over from removed code.
TEST(TranslationFile, EveryMessageIsTranslatedAndNoneIsObsolete) {
  const QString ts = ReadText(QStringLiteral(KESTO_TRANSLATIONS "/kestomon_ja.ts"));
  ASSERT_FALSE(ts.isEmpty());
  // Requiring more than 150 messages catches a truncated or mostly empty file that would otherwise
  // pass the checks.
  EXPECT_GT(ts.count(QStringLiteral("<message>")), 150);
  ExpectAllTranslatedAndCurrent(ts);
}

// The file is what lupdate makes of today's sources: a text added to the code
// without its translation (or one whose code is gone) shows here, named.
TEST(TranslationFile, LupdateFindsNoNewTextAndNoneGone) {
  test::TempDir dir;
  const QString copy = QString::fromStdString(dir.File("kestomon_ja.ts"));
  // lupdate rewrites the file it is given, so it works on a copy in a temporary directory and the
  // repository file is never touched.
  ASSERT_TRUE(QFile::copy(QStringLiteral(KESTO_TRANSLATIONS "/kestomon_ja.ts"), copy));
  // QFile::copy keeps the source file's permissions, and a read-only copy could not be rewritten
  // by lupdate.
  QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QProcess lupdate;
  // "-locations none" keeps source positions out of the file. The alias makes lupdate also collect
  // texts passed to UiText, so those count as current.
  lupdate.start(QStringLiteral(KESTO_LUPDATE), {"-locations", "none", "-tr-function-alias", "translate+=UiText", "-I",
                                                KESTO_SOURCES, KESTO_SOURCES, "-ts", copy});
  // Two minutes bounds a scan of the whole source tree.
  ASSERT_TRUE(lupdate.waitForFinished(120000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
  // After the update, a new text shows up unfinished and a removed one as vanished, so the same
  // check names either.
  ExpectAllTranslatedAndCurrent(ReadText(copy));
}

}  // namespace
}  // namespace kesto
