/*
 * Wraps a first grabber and, once FallBack runs, a second one made by the maker. Grab and Release
 * go to whichever is current. held_ keeps every id asked for, so the switch can release them all
 * on the first grabber and grab them again on the second. Both inner grabbers pass presses to this
 * object's own OnPressed, which is read at each press.
 */
#include "desktop/fallback_hot_key_grabber.h"

namespace kesto {

FallbackHotKeyGrabber::FallbackHotKeyGrabber(std::unique_ptr<HotKeyGrabber> first, Maker second)
    : first_(std::move(first)), maker_(std::move(second)), current_(first_.get()) {
  // OnPressed is set by the owner after construction: read at press time.
  first_->OnPressed = [this](int id) {
    if (OnPressed) OnPressed(id);
  };
}

FallbackHotKeyGrabber::~FallbackHotKeyGrabber() {
  first_->OnPressed = nullptr;
  if (second_) second_->OnPressed = nullptr;
}

bool FallbackHotKeyGrabber::Grab(int id, HotKeyParts parts) {
  // The id is recorded before the result is known, so a key the first grabber refused is still
  // tried again on the second.
  held_[id] = parts;
  return current_->Grab(id, parts);
}

bool FallbackHotKeyGrabber::Release(int id) {
  held_.erase(id);
  return current_->Release(id);
}

void FallbackHotKeyGrabber::FallBack() {
  if (second_) return;
  // The first grabber is silenced before its keys are released, so nothing it reports after the
  // switch reaches the owner.
  first_->OnPressed = nullptr;
  for (const auto& [id, parts] : held_) first_->Release(id);
  if (maker_) second_ = maker_();
  if (!second_) second_ = std::make_unique<InertHotKeyGrabber>();
  second_->OnPressed = [this](int id) {
    if (OnPressed) OnPressed(id);
  };
  current_ = second_.get();
  for (const auto& [id, parts] : held_) second_->Grab(id, parts);
}

}  // namespace kesto
