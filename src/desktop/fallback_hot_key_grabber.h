#pragma once
// A grabber that can hand its keys over: the first one serves until the
// owner calls FallBack(), then every key held moves to a second grabber made
// at that moment. For the desktop's shortcut portal, which may say it offers
// shortcuts while its back-end cannot be reached: the keys then go to X11
// grabs rather than nowhere.
#include <functional>
#include <map>
#include <memory>

#include "desktop/hot_key_grabber.h"

namespace kesto {

class FallbackHotKeyGrabber final : public HotKeyGrabber {
 public:
  using Maker = std::function<std::unique_ptr<HotKeyGrabber>()>;

  FallbackHotKeyGrabber(std::unique_ptr<HotKeyGrabber> first, Maker second);
  ~FallbackHotKeyGrabber() override;

  bool Grab(int id, HotKeyParts parts) override;
  bool Release(int id) override;
  HotKeyMechanism Mechanism() const override { return current_->Mechanism(); }

  // Releases every key on the first grabber and takes it on the second (an
  // inert one when the maker gives none). The first stays alive, silent: it
  // may be the caller. Once only.
  void FallBack();
  bool FellBack() const { return second_ != nullptr; }
  HotKeyGrabber& First() { return *first_; }

 private:
  std::unique_ptr<HotKeyGrabber> first_;
  std::unique_ptr<HotKeyGrabber> second_;
  Maker maker_;
  HotKeyGrabber* current_;
  std::map<int, HotKeyParts> held_;
};

}  // namespace kesto
