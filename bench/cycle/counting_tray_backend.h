#pragma once
// A tray backend that counts the pictures handed to the tray and passes
// everything on: the benchmark reports how many refreshes changed the tray
// number, since a changed number costs the tray a new icon.
#include <memory>

#include "desktop/tray_backend.h"

namespace kesto::bench {

class CountingTrayBackend final : public TrayBackend {
 public:
  CountingTrayBackend(std::unique_ptr<TrayBackend> inner, int& pictures)
      : inner_(std::move(inner)), pictures_(pictures) {}

  void Show() override { inner_->Show(); }
  void Hide() override { inner_->Hide(); }
  void ShowPicture(const QImage& picture) override {
    ++pictures_;
    inner_->ShowPicture(picture);
  }
  void ShowIcon(const QIcon& icon) override { inner_->ShowIcon(icon); }
  void SetToolTip(const QString& tip) override { inner_->SetToolTip(tip); }
  void ShowMessage(const QString& title, const QString& text) override { inner_->ShowMessage(title, text); }
  void SetDoubleClickTime(int milliseconds) override { inner_->SetDoubleClickTime(milliseconds); }
  void SetMenu(QMenu* menu) override { inner_->SetMenu(menu); }

 private:
  std::unique_ptr<TrayBackend> inner_;
  int& pictures_;
};

}  // namespace kesto::bench
