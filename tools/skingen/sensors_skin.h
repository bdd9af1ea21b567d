#pragma once
#include <QDir>

namespace skingen {

// Draws the sensors skin into root/sensors: per-core CPU, temperature,
// battery, disk and network.
bool MakeSensors(const QDir& root);

}  // namespace skingen
