#pragma once
// The compositor's connection opened while the window system was chosen,
// kept until the window takes it.
#include <memory>

#include "desktop/wayland/wayland_display.h"

namespace kesto {

void KeepPreparedDisplay(std::unique_ptr<wayland::WaylandDisplay> display);
std::unique_ptr<wayland::WaylandDisplay> TakePreparedDisplay();

}  // namespace kesto
