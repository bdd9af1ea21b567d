// The language at the program's start: read from the settings file beside
// KESTOMON_LANG and the locale, and given up when no font draws it.
#include "core/ui_language_start.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::ScopedEnv;

class StartLanguage : public ::testing::Test {
 protected:
  // Reinstalling English after each test stops a Japanese translator installed by one test from
  // changing what translate returns in the next.
  void TearDown() override { InstallUiLanguage(UiLanguage::kEnglish); }
  // Holds the settings file that each row rewrites.
  test::TempDir dir_;
  // A locale that is neither of the two, so that only the rows' own choices count.
  ScopedEnv language_{"LANGUAGE", std::nullopt};
  ScopedEnv lcAll_{"LC_ALL", std::nullopt};
  ScopedEnv lcMessages_{"LC_MESSAGES", std::nullopt};
};

// Across the rows, KESTOMON_LANG beats the setting, and the setting beats LANG. "auto" and an
// unknown setting both defer to the locale. An invalid KESTOMON_LANG is ignored with one line on
// err, so "de" falls through to the setting's Japanese.
TEST_F(StartLanguage, TheSettingsFileTheVariableAndTheLocaleDecide) {
  struct Row {
    const char* name;
    const char* settingsLine;  // under [Kestomon]; empty: no such key
    std::optional<std::string> kestomonLang;
    const char* lang;
    UiLanguage expected;
    const char* err;
  } const rows[] = {
      {"locale only", "", std::nullopt, "ja_JP.UTF-8", UiLanguage::kJapanese, ""},
      {"setting English in a Japanese locale", "Language=English", std::nullopt, "ja_JP.UTF-8", UiLanguage::kEnglish,
       ""},
      {"setting auto", "Language=auto", std::nullopt, "ja_JP.UTF-8", UiLanguage::kJapanese, ""},
      {"an unknown setting is auto", "Language=Klingon", std::nullopt, "en_US.UTF-8", UiLanguage::kEnglish, ""},
      {"KESTOMON_LANG over the setting", "Language=English", "ja", "C", UiLanguage::kJapanese, ""},
      {"a wrong KESTOMON_LANG says so once", "Language=Japanese", "de", "C", UiLanguage::kJapanese,
       "kestomon: KESTOMON_LANG=de is neither \"en\" nor \"ja\"; ignored\n"},
  };
  for (const Row& row : rows) {
    // The file is rewritten for each row, so a key from an earlier row cannot leak into a later
    // one.
    const std::string path = dir_.Write("kestomon.ini", std::string("[Kestomon]\n") + row.settingsLine + "\n");
    // Both variables are scoped to one iteration. A nullopt row therefore removes KESTOMON_LANG,
    // and each row's values are restored before the next.
    ScopedEnv kestomonLang("KESTOMON_LANG", row.kestomonLang);
    ScopedEnv lang("LANG", std::string(row.lang));
    std::ostringstream err;
    EXPECT_EQ(InstallStartLanguage(path, err), row.expected) << row.name;
    EXPECT_EQ(err.str(), row.err) << row.name;
    // Checking a real translation proves the translator was installed, not just that the right
    // value was returned.
    EXPECT_EQ(QCoreApplication::translate("kesto::TrayMenu", "Exit").toStdString(),
              row.expected == UiLanguage::kJapanese ? "終了" : "Exit")
        << row.name;
  }
}

// The checker says no font draws the text. The installed language then falls back to English, the
// checker has seen the program's Japanese strings, and err carries the reason.
TEST_F(StartLanguage, WithoutAFontForJapaneseTheInterfaceIsEnglishAndSaysWhyOnce) {
  InstallUiLanguage(UiLanguage::kJapanese);
  QString checked;
  std::ostringstream err;
  EXPECT_EQ(KeepLanguageTheFontsDraw(err,
                                     [&](const QString& text) {
                                       checked = text;
                                       return false;
                                     }),
            UiLanguage::kEnglish);
  // The check is made on the program's own Japanese texts.
  EXPECT_TRUE(checked.contains(QString::fromUtf8("メモリの最適化"))) << checked.toStdString();
  EXPECT_EQ(InstalledUiLanguage(), UiLanguage::kEnglish);
  EXPECT_EQ(QCoreApplication::translate("kesto::TrayMenu", "Exit"), "Exit");
  const std::string said = err.str();
  EXPECT_NE(said.find("no installed font can draw Japanese"), std::string::npos) << said;
  // Exactly one newline means the reason is written once.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// With English installed, the checker must not be called at all. With Japanese installed and a
// checker that accepts, Japanese is kept. Neither case writes anything to err.
TEST_F(StartLanguage, AFontThatDrawsJapaneseOrAnEnglishInterfaceChangesNothing) {
  const auto never = [](const QString&) {
    ADD_FAILURE() << "English needs no check";
    return false;
  };
  std::ostringstream err;
  EXPECT_EQ(KeepLanguageTheFontsDraw(err, never), UiLanguage::kEnglish);
  InstallUiLanguage(UiLanguage::kJapanese);
  EXPECT_EQ(KeepLanguageTheFontsDraw(err, [](const QString&) { return true; }), UiLanguage::kJapanese);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace kesto
