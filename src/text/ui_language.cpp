#include "text/ui_language.h"

namespace kesto {

// The interface's texts are still written in Japanese in the source, so
// there is nothing to install yet for either language.
void InstallUiLanguage(UiLanguage) {}

}  // namespace kesto
