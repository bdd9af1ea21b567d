#pragma once
// The language of the interface. The source texts are English; Japanese
// comes from the translation built into the program (translations/).
//
// Which language a run uses, strongest first:
//  1. KESTOMON_LANG ("en" or "ja"): set for one run on purpose (a test, a
//     script, an English report of a problem), so it beats the lasting choice;
//     any other value is ignored, with one line on stderr;
//  2. the "Language" setting chosen in the settings dialog ("English",
//     "Japanese"; "auto", missing or unknown: no choice);
//  3. the locale, in POSIX order: LANGUAGE (its first entry), LC_ALL,
//     LC_MESSAGES, LANG; "ja..." is Japanese, anything else English.
#include <QString>

#include <string>
#include <string_view>

namespace kesto {

enum class UiLanguage { kEnglish, kJapanese };

// Installs the program's translators (its own and those it supplies for Qt's
// own texts) for `language` into the running QCoreApplication, replacing any
// installed earlier. English removes them (the source texts are English).
void InstallUiLanguage(UiLanguage language);

// The language installed last (English before any, and when the
// translation could not be loaded).
UiLanguage InstalledUiLanguage();

// The translation of `source` in `context`, also before an application
// object exists (the command line's first messages). lupdate knows it as
// another spelling of QCoreApplication::translate.
QString UiText(const char* context, const char* source);

// The "Language" setting's values.
enum class LanguageSetting { kAutomatic, kEnglish, kJapanese };
LanguageSetting ParseLanguageSetting(std::string_view text);  // unknown: automatic
std::string_view LanguageSettingText(LanguageSetting setting);

// What decides, as read from the environment; a missing variable is empty.
struct LanguageInputs {
  LanguageSetting setting = LanguageSetting::kAutomatic;
  std::string kestomonLang;  // KESTOMON_LANG
  std::string language;      // LANGUAGE
  std::string lcAll;         // LC_ALL
  std::string lcMessages;    // LC_MESSAGES
  std::string lang;          // LANG
};

struct LanguageChoice {
  UiLanguage language = UiLanguage::kEnglish;
  std::string warning;  // one line for stderr when KESTOMON_LANG was not understood
};

// The rule above, without touching the process.
LanguageChoice ChooseUiLanguage(const LanguageInputs& inputs);

// The variables above from this process's environment, with `setting`.
LanguageInputs LanguageInputsFromEnvironment(LanguageSetting setting);

}  // namespace kesto
