/*
 * Joins a HotKeyGrabber to handlers. AddHotKey splits the 16-bit combination and grabs it. The
 * grabber's presses come to Pressed, which runs the virtual DoHotKey inside a catch-all, so no
 * exception leaves the event loop.
 */
#include "desktop/hook_hot_key.h"

#include <cstdio>
#include <stdexcept>

namespace kesto {

THookHotKey::THookHotKey(QWidget* owner, std::unique_ptr<HotKeyGrabber> grabber)
    : owner_(owner), grabber_(std::move(grabber)) {
  // A null grabber becomes an inert one, so grabber_ is never null afterwards; Add and Remove then
  // return false.
  if (!grabber_) grabber_ = std::make_unique<InertHotKeyGrabber>();
  grabber_->OnPressed = [this](int id) { Pressed(id); };
}

// The grabber member is destroyed after this body runs, and its callback captures this.
THookHotKey::~THookHotKey() { grabber_->OnPressed = nullptr; }

bool THookHotKey::AddHotKey(int id, std::uint16_t combination) { return grabber_->Grab(id, SplitHotKey(combination)); }

bool THookHotKey::RemoveHotKey(int id) { return grabber_->Release(id); }

void THookHotKey::DoHotKey(int id) {
  // With no handler, the window is not raised either.
  if (!OnHotKey) return;
  if (Activate && owner_) {
    owner_->raise();
    owner_->activateWindow();
  }
  OnHotKey(this, id);
}

void THookHotKey::Pressed(int id) {
  auto report = [this](const std::exception& error) {
    try {
      // When OnException returns normally, nothing is written to stderr.
      if (OnException) return OnException(error);
    } catch (...) {
      // Showing the error failed as well; stderr is what is left.
    }
    std::fprintf(stderr, "%s\n", error.what());
  };
  try {
    DoHotKey(id);
  } catch (const std::exception& error) {
    report(error);
  } catch (...) {
    report(std::runtime_error("Unknown error in a hot-key handler"));
  }
}

}  // namespace kesto
