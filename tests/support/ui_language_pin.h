#pragma once
// Pins the interface's language for a test: `language` is installed for the
// object's lifetime, and English (the source texts) after it. Declare it
// before whatever makes the texts (a fixture's first member).
#include "text/ui_language.h"

namespace kesto::test {

class UiLanguagePin {
 public:
  explicit UiLanguagePin(UiLanguage language = UiLanguage::kJapanese) { InstallUiLanguage(language); }
  ~UiLanguagePin() { InstallUiLanguage(UiLanguage::kEnglish); }
  UiLanguagePin(const UiLanguagePin&) = delete;
  UiLanguagePin& operator=(const UiLanguagePin&) = delete;
};

}  // namespace kesto::test
