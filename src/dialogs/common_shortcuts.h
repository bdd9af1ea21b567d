#pragma once
// Key combinations that the desktop or most programs already use. Taken as
// a hot key, such a combination stops working everywhere else (or is never
// ours, when the desktop holds it), so the hot-key page says so beside the
// box. The table is short on purpose: only keys nearly every user presses.
#include <QString>

#include <vector>

#include "settings/settings_values.h"

namespace kesto {

// What the combination usually does ("Copy", "Lock the screen"), translated;
// empty when it is not in the table.
QString CommonShortcutUse(ShortCut shortCut);

// Every combination of the table.
std::vector<ShortCut> CommonShortcuts();

// The sentence the hot-key page shows for the combination; empty when it is
// not a common one.
QString CommonShortcutWarning(ShortCut shortCut);

}  // namespace kesto
