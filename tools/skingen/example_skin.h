#pragma once
// The worked example of the skin makers' guide (docs/skins.md): its pictures
// and its finished skin file, drawn into docs/skin-example.
#include <QDir>

namespace skingen {

// Draws the example into `root`/../docs/skin-example, where `root` is the
// source tree's folder "skin" that the shipped skins are drawn into.
bool MakeExample(const QDir& root);

}  // namespace skingen
