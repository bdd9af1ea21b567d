// Another program holding a key combination: it grabs the key on the root
// window as any hot-key tool does, says "grabbed" (or "refused" when someone
// else has it) and keeps the grab until its standard input closes.
//   kesto_grab_key MODIFIER_MASK KEYSYM    (numbers; e.g. 0x44 0x6d is Ctrl+Mod4+m)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kesto_grab_key MODIFIER_MASK KEYSYM\n");
    return 2;
  }
  const auto modifiers = static_cast<std::uint16_t>(std::strtoul(argv[1], nullptr, 0));
  const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[2], nullptr, 0));
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "kesto_grab_key: no X display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
  xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, keysym);
  if (keycodes == nullptr || keycodes[0] == XCB_NO_SYMBOL) {
    std::fprintf(stderr, "kesto_grab_key: no key for keysym 0x%x\n", keysym);
    return 1;
  }
  const auto cookie =
      xcb_grab_key_checked(connection, 1, root, modifiers, keycodes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_generic_error_t* error = xcb_request_check(connection, cookie);
  std::printf("%s\n", error == nullptr ? "grabbed" : "refused");
  std::fflush(stdout);
  std::free(error);
  std::free(keycodes);
  while (std::getchar() != EOF) {
  }
  xcb_key_symbols_free(symbols);
  xcb_disconnect(connection);
  return 0;
}
