#pragma once
// The generated protocol headers in one place. The layer shell's header
// names a parameter `namespace`, a C++ keyword, which is renamed while it is
// read.
#include <wayland-client.h>
#include <wayland/relative-pointer-unstable-v1-client-protocol.h>
#include <wayland/xdg-output-unstable-v1-client-protocol.h>
#include <wayland/xdg-shell-client-protocol.h>
#define namespace namespace_
#include <wayland/wlr-layer-shell-unstable-v1-client-protocol.h>
#undef namespace
