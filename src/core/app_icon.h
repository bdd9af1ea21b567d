#pragma once
// The program's own icon: a small round gauge, drawn at every size asked for.
#include <QIcon>
#include <QImage>

namespace kesto {

QImage ApplicationIconImage(int size);
QIcon ApplicationIcon();

}  // namespace kesto
