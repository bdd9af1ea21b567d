#pragma once
// The font the dialogs are laid out for: a proportional Japanese sans-serif
// at 12 pixels. The positions of the controls assume its metrics.
#include <QFont>

namespace kesto {

QFont DialogFont();

}  // namespace kesto
