#pragma once
// The interface's languages for tests that look at every text once in each,
// and the language for one test: the untranslated texts come back at its
// end, as the other tests of the program compare against those.
#include "text/ui_language.h"

namespace kesto::test {

struct LanguageCase {
  UiLanguage language;
  const char* name;
};
inline constexpr LanguageCase kUiLanguages[] = {{UiLanguage::kEnglish, "English"}, {UiLanguage::kJapanese, "Japanese"}};

class LanguageScope {
 public:
  explicit LanguageScope(UiLanguage language) { InstallUiLanguage(language); }
  ~LanguageScope() { InstallUiLanguage(UiLanguage::kEnglish); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;
};

}  // namespace kesto::test
