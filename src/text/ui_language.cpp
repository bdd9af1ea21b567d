#include "text/ui_language.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace kesto {
namespace {

// The one translation the program carries; lrelease builds it into the
// program's resources, so no installed path is looked up.
constexpr const char* kJapaneseTranslation = ":/i18n/kestomon_ja.qm";

// The translator of the language chosen last (none for English). It is
// loaded even before there is an application object: an application made
// later gets it at its start (the command-line jobs make theirs after the
// language is chosen, and tests make several), and UiText uses it meanwhile.
UiLanguage chosenLanguage = UiLanguage::kEnglish;

std::unique_ptr<QTranslator>& ChosenTranslator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// "ja", "ja_JP", "ja_JP.UTF-8", "ja@...": Japanese; "jam" is another language.
bool IsJapaneseLocale(std::string_view name) {
  return name.substr(0, 2) == "ja" && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void InstallChosenTranslator() {
  if (ChosenTranslator()) QCoreApplication::installTranslator(ChosenTranslator().get());
}
Q_COREAPP_STARTUP_FUNCTION(InstallChosenTranslator)

}  // namespace

void InstallUiLanguage(UiLanguage language) {
  std::unique_ptr<QTranslator>& translator = ChosenTranslator();
  if (translator) {
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(translator.get());
    translator.reset();
  }
  chosenLanguage = UiLanguage::kEnglish;
  if (language == UiLanguage::kEnglish) return;
  auto japanese = std::make_unique<QTranslator>();
  if (!japanese->load(QString::fromLatin1(kJapaneseTranslation))) return;
  translator = std::move(japanese);
  chosenLanguage = language;
  if (QCoreApplication::instance()) InstallChosenTranslator();
}

UiLanguage InstalledUiLanguage() { return chosenLanguage; }

QString UiText(const char* context, const char* source) {
  if (QCoreApplication::instance()) return QCoreApplication::translate(context, source);
  if (const std::unique_ptr<QTranslator>& translator = ChosenTranslator()) {
    QString text = translator->translate(context, source);
    if (!text.isEmpty()) return text;
  }
  return QString::fromUtf8(source);
}

LanguageSetting ParseLanguageSetting(std::string_view text) {
  if (text == "English") return LanguageSetting::kEnglish;
  if (text == "Japanese") return LanguageSetting::kJapanese;
  return LanguageSetting::kAutomatic;
}

std::string_view LanguageSettingText(LanguageSetting setting) {
  switch (setting) {
    case LanguageSetting::kEnglish: return "English";
    case LanguageSetting::kJapanese: return "Japanese";
    case LanguageSetting::kAutomatic: break;
  }
  return "auto";
}

LanguageChoice ChooseUiLanguage(const LanguageInputs& inputs) {
  LanguageChoice choice;
  if (inputs.kestomonLang == "en") return {UiLanguage::kEnglish, {}};
  if (inputs.kestomonLang == "ja") return {UiLanguage::kJapanese, {}};
  if (!inputs.kestomonLang.empty())
    choice.warning = "kestomon: KESTOMON_LANG=" + inputs.kestomonLang + R"( is neither "en" nor "ja"; ignored)";
  if (inputs.setting != LanguageSetting::kAutomatic) {
    choice.language = inputs.setting == LanguageSetting::kJapanese ? UiLanguage::kJapanese : UiLanguage::kEnglish;
    return choice;
  }
  // LANGUAGE is a list of preferences ("ja:en"); its first entry counts.
  const std::string_view language = std::string_view(inputs.language).substr(0, inputs.language.find(':'));
  for (const std::string_view name :
       {language, std::string_view(inputs.lcAll), std::string_view(inputs.lcMessages), std::string_view(inputs.lang)}) {
    if (name.empty()) continue;
    choice.language = IsJapaneseLocale(name) ? UiLanguage::kJapanese : UiLanguage::kEnglish;
    return choice;
  }
  return choice;
}

LanguageInputs LanguageInputsFromEnvironment(LanguageSetting setting) {
  return {setting,         Variable("KESTOMON_LANG"), Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"),
          Variable("LANG")};
}

}  // namespace kesto
