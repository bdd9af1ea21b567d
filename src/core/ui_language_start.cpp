/*
 * Picks the interface language at start and can later fall back to English. InstallStartLanguage
 * reads the settings file's Language entry, lets ChooseUiLanguage weigh it together with the
 * environment, prints any warning and installs the result. KeepLanguageTheFontsDraw runs later,
 * once fonts can be checked, and tests a sample of translated texts with the font check it is
 * given.
 */
#include "core/ui_language_start.h"

#include <QCoreApplication>

#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace kesto {

UiLanguage InstallStartLanguage(const std::string& settingsPath, std::ostream& err) {
  const SettingsFile settings(settingsPath);
  const LanguageSetting setting = ParseLanguageSetting(settings.Read(settings::Language));
  const LanguageChoice choice = ChooseUiLanguage(LanguageInputsFromEnvironment(setting));
  if (!choice.warning.empty()) err << choice.warning << "\n";
  InstallUiLanguage(choice.language);
  // Reports the language as read back after installing, not the choice itself.
  return InstalledUiLanguage();
}

QString UiTextSample() {
  // Contexts and texts as the menu and the dialog have them.
  return QCoreApplication::translate("kesto::TrayMenu", "Optimise Memory") +
         QCoreApplication::translate("kesto::TrayMenu", "Show TCP/IP Connections") +
         QCoreApplication::translate("kesto::TrayMenu", "Snap to Screen Edges") +
         QCoreApplication::translate("kesto::TrayMenu", "Always on Top") +
         QCoreApplication::translate("kesto::TSetForm", "Refresh") +
         QCoreApplication::translate("kesto::TSetForm", "Network") +
         QCoreApplication::translate("kesto::TSetForm", "Hot Keys") +
         QCoreApplication::translate("kesto::TSetForm", "Mail");
}

UiLanguage KeepLanguageTheFontsDraw(std::ostream& err, const FontCheck& canDraw) {
  // Only Japanese is tested: with any other installed language it returns at once and canDraw is
  // never called.
  if (InstalledUiLanguage() != UiLanguage::kJapanese || canDraw(UiTextSample())) return InstalledUiLanguage();
  err << "kestomon: no installed font can draw Japanese, so the interface is in English "
         "(install a CJK font such as fonts-noto-cjk)\n";
  // English replaces Japanese here, so every text made after this call is in English.
  InstallUiLanguage(UiLanguage::kEnglish);
  return UiLanguage::kEnglish;
}

}  // namespace kesto
