// Every dialog, page by page, in each language of the interface: no text is
// cut off by its widget and no character is drawn as a box. The settings
// dialog is opened with the texts that come and go (the mail encryption's
// note, the password's place) in their longest forms.
#include <QCoreApplication>
#include <QMessageBox>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/about_form.h"
#include "dialogs/command_consent_form.h"
#include "dialogs/fake_set_form_host.h"
#include "dialogs/message_box.h"
#include "dialogs/netstat_form.h"
#include "dialogs/set_form.h"
#include "support/language_scope.h"
#include "support/temp_dir.h"
#include "support/text_fit_check.h"

namespace kesto::test {
namespace {

void ExpectReadable(const QWidget& window, const std::string& what) {
  const std::vector<std::string> problems = UnreadableTexts(window);
  EXPECT_TRUE(problems.empty()) << what << ":" << DescribeProblems(problems);
}

// What a page's varying texts depend on: the mail encryption in the file
// ("" leaves the key out) and how the hot keys are owned here.
using HotKeyService = SetFormHost::HotKeyService;
struct SettingsCase {
  const char* name;
  const char* mailTLS;
  HotKeyService hotKeys;
};
constexpr SettingsCase kSettingsCases[] = {
    {"a file from before the encryption choice, X11 grabs", "", HotKeyService::X11Grabs},
    {"no encryption, the desktop's portal", "0", HotKeyService::DesktopPortal},
    {"SSL/TLS, no hot keys at all", "2", HotKeyService::None},
};

TEST(DialogTexts, EverySettingsPageIsReadableInEachLanguage) {
  for (const LanguageCase& language : kUiLanguages) {
    const LanguageScope shown(language.language);
    for (const SettingsCase& c : kSettingsCases) {
      SCOPED_TRACE(std::string(language.name) + ", " + c.name);
      TempDir dir;
      const std::string path = dir.File("kestomon.ini");
      std::ofstream(path) << "[Kestomon]\nRefreshInterval=10000\nMailCheckTime=9999\n"
                          << (*c.mailTLS != '\0' ? std::string("MailTLS=") + c.mailTLS + "\n" : "");
      FakeSetFormHost host(path);
      host.totalMemoryMB = 65536;  // the widest memory figures
      host.defragValue = 65536;
      host.devices = {"lo", "enp0s31f6", "wlp0s20f3"};
      host.hotKeyService = c.hotKeys;
      TSetForm form(host);
      form.show();
      QTreeWidgetItem* root = form.TreeView->topLevelItem(0);
      ASSERT_EQ(root->childCount(), 7);
      QCoreApplication::processEvents();
      const QSize size = form.size();
      for (int page = 0; page < root->childCount(); ++page) {
        form.TreeView->setCurrentItem(root->child(page));
        QCoreApplication::processEvents();  // the layout's answer to the page shown
        const std::string name = "page " + root->child(page)->text(0).toStdString();
        ExpectReadable(form, name);
        EXPECT_EQ(form.size(), size) << name << ": the dialog changed its size with the page";
      }
    }
  }
}

TEST(DialogTexts, TheOtherDialogsAreReadableInEachLanguage) {
  for (const LanguageCase& language : kUiLanguages) {
    SCOPED_TRACE(language.name);
    const LanguageScope shown(language.language);

    const AboutSkinInfo skin{"Default skin", "1.2.0", "Kestomon project", "https://example.org/kestomon",
                             "skins@example.org"};
    TAboutForm about(skin);
    about.show();
    ExpectReadable(about, "about");

    NetstatSortFlags flags{};
    TNetstatForm netstat(flags, [] { return std::vector<TTcpConnection>{}; });
    netstat.show();
    ExpectReadable(netstat, "TCP list");

    TCommandConsentForm consent("/usr/bin/xterm -e htop", "/usr/share/kestomon/skin/default/default.xml");
    consent.show();
    ExpectReadable(consent, "command question");

    // A message box as the program shows one, with Qt's own buttons.
    QtMessageBoxes boxes;
    boxes.run = [](QMessageBox& box) {
      box.show();
      ExpectReadable(box, "message box");
      return int(QMessageBox::Cancel);
    };
    boxes.Show("The settings file cannot be written.", "Kestomon", MsgButtons::OkCancel, MsgIcon::Error);
  }
}

}  // namespace
}  // namespace kesto::test
