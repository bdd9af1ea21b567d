#pragma once
// The texts Qt itself shows in the program's windows (standard buttons, the
// edit boxes' context menus, the colour dialog, key names), listed so that
// lupdate puts them into the program's own translation under Qt's contexts.
#include <span>

namespace kesto {

struct QtOwnText {
  const char* context;
  const char* source;
};

std::span<const QtOwnText> QtOwnTexts();

}  // namespace kesto
