#pragma once
// The language of the interface: English (the texts as written in the
// source) or Japanese (the translation shipped with the program).
namespace kesto {

enum class UiLanguage { kEnglish, kJapanese };

// Installs the translators for `language` into the running application;
// English removes them. Widgets made afterwards show the chosen language.
void InstallUiLanguage(UiLanguage language);

}  // namespace kesto
