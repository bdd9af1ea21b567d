// Starts a program and reports how long it took until its window with the
// given name was mapped and first painted on the X display. Usage:
//   bench_first_map NAME PROGRAM [ARGS...]
// Prints "first_map_ms <time>" (exec to MapNotify) and "first_expose_ms
// <time>" (exec to the first Expose the server sends it: the window is
// viewable), then stops the program with SIGTERM and waits for it.
//
// Top-level windows are created as children of the root window, so watching
// the root's substructure shows each one as it is created; its own structure
// events then tell when the window manager has mapped it.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::string WindowName(xcb_connection_t* c, xcb_window_t w) {
  const auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  if (reply == nullptr) return {};
  std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                   std::size_t(xcb_get_property_value_length(reply)));
  std::free(reply);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s NAME PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const std::string wanted = argv[1];
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "bench_first_map: no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the mask is in force

  const double started = NowMs();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    std::_Exit(127);
  }

  double mapped = -1, exposed = -1;
  std::vector<xcb_window_t> ours;  // windows with the wanted name
  const int fd = xcb_get_file_descriptor(c);
  while (exposed < 0 && NowMs() - started < 20000) {
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 50);
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      const double now = NowMs();
      switch (e->response_type & 0x7F) {
        case XCB_CREATE_NOTIFY: {
          const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
          // Follow every new top-level window; the name is set after creation.
          const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
          xcb_change_window_attributes(c, created->window, XCB_CW_EVENT_MASK, &mask);
          // It may have been mapped before the mask took effect.
          const auto cookie = xcb_get_window_attributes(c, created->window);
          if (auto* attributes = xcb_get_window_attributes_reply(c, cookie, nullptr)) {
            if (attributes->map_state != XCB_MAP_STATE_UNMAPPED && WindowName(c, created->window) == wanted) {
              ours.push_back(created->window);
              if (mapped < 0) mapped = NowMs() - started;
              if (attributes->map_state == XCB_MAP_STATE_VIEWABLE && exposed < 0) exposed = mapped;
            }
            std::free(attributes);
          }
          break;
        }
        case XCB_MAP_NOTIFY: {
          const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
          if (WindowName(c, map->window) == wanted) {
            ours.push_back(map->window);
            if (mapped < 0) mapped = now - started;
          }
          break;
        }
        case XCB_EXPOSE: {
          const auto* expose = reinterpret_cast<xcb_expose_event_t*>(e);
          for (xcb_window_t w : ours)
            if (w == expose->window && exposed < 0) exposed = now - started;
          break;
        }
        default: break;
      }
      std::free(e);
    }
    if (xcb_connection_has_error(c)) break;
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  xcb_disconnect(c);
  if (mapped < 0) {
    std::fprintf(stderr, "bench_first_map: no window named %s was mapped\n", wanted.c_str());
    return 1;
  }
  std::printf("first_map_ms %.1f\nfirst_expose_ms %.1f\n", mapped, exposed);
  return 0;
}
