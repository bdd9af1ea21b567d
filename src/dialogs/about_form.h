#pragma once
// TAboutForm: the program's name, version and links, and what the loaded
// skin says about itself.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <string>

#include "dialogs/light_label.h"

namespace kesto {

// The attributes of the skin file's "skin" element; empty when it has none.
struct AboutSkinInfo {
  std::string Title;
  std::string Version;
  std::string Author;
  std::string URL;
  std::string EMail;
};

// Whether an address a skin gives may be opened from the about box: an http
// or https address with a host, or a mailto address (with no parameters but
// subject, body, cc and bcc: some mail programs attach the local file an
// "attach" parameter names). Anything else (file:, javascript:, a relative
// path, another program's scheme) is shown as text only.
bool IsOpenableSkinLink(const std::string& address);

class TAboutForm : public QDialog {
 public:
  explicit TAboutForm(const AboutSkinInfo& skin, QWidget* parent = nullptr);

  void Button1Click() { accept(); }

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;            // the program's name
  QLabel* Label2 = nullptr;            // its version
  QLabel* Label3 = nullptr;            // its maker
  TLightLabel* LightLabel1 = nullptr;  // home page
  TLightLabel* LightLabel2 = nullptr;  // e-mail
  QLabel* LTitle = nullptr;
  QLabel* LVer = nullptr;
  QLabel* LAuthor = nullptr;
  TLightLabel* LHP = nullptr;
  TLightLabel* LEMail = nullptr;
  QPushButton* Button1 = nullptr;

  static constexpr const char* kHomePage = "https://kestomon.example.org/";
  static constexpr const char* kMailAddress = "kestomon@example.org";

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate(const AboutSkinInfo& skin);
  // Shows the skin's `text` in `label`; a link when `address` may be opened.
  static void SkinLink(TLightLabel& label, const std::string& text, const std::string& address);
};

}  // namespace kesto
