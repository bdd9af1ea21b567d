#pragma once
// The interface's language at the program's start: chosen before any text is
// made, and given up for English when no font can draw it.
#include <QString>

#include <functional>
#include <ostream>
#include <string>

#include "text/ui_language.h"

namespace kesto {

// Chooses the language from the settings file at `settingsPath` (its
// "Language"), KESTOMON_LANG and the locale (text/ui_language.h), says on
// `err` when KESTOMON_LANG was not understood, and installs it.
UiLanguage InstallStartLanguage(const std::string& settingsPath, std::ostream& err);

// Some of the program's own texts in the installed language: the menu's and
// the settings pages' words, which every user sees.
QString UiTextSample();

// Whether some font draws `text` (gfx/glyph_coverage.h in the program).
using FontCheck = std::function<bool(const QString& text)>;

// With Japanese installed and no font that draws its texts, installs English
// and says why on `err`. Needs a QGuiApplication for the real check.
UiLanguage KeepLanguageTheFontsDraw(std::ostream& err, const FontCheck& canDraw);

}  // namespace kesto
