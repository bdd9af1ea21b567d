#pragma once
// The generated protocol headers in one place. The layer shell's header
// names a parameter `namespace`, a C++ keyword, which is renamed while it is
// read (clang warns of a keyword hidden by a macro, which is the point here).
#include <wayland-client.h>
#include <wayland/relative-pointer-unstable-v1-client-protocol.h>
#include <wayland/xdg-output-unstable-v1-client-protocol.h>
#include <wayland/xdg-shell-client-protocol.h>
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define namespace namespace_
#include <wayland/wlr-layer-shell-unstable-v1-client-protocol.h>
#undef namespace
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
