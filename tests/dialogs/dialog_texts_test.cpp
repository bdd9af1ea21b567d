// Every dialog, page by page, in each language of the interface: no text is
// cut off by its widget and no character is drawn as a box. The settings
// dialog is opened with the texts that come and go (the mail encryption's
// note, the password's place) in their longest forms.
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
#include "support/temp_dir.h"
#include "support/text_fit_check.h"
#include "text/ui_language.h"

namespace kesto::test {
namespace {

struct Language {
  UiLanguage language;
  const char* name;
};
constexpr Language kLanguages[] = {{UiLanguage::kEnglish, "English"}, {UiLanguage::kJapanese, "Japanese"}};

// The language for one test; the untranslated texts again afterwards, which
// the other tests compare against.
class LanguageShown {
 public:
  explicit LanguageShown(UiLanguage language) { InstallUiLanguage(language); }
  ~LanguageShown() { InstallUiLanguage(UiLanguage::kEnglish); }
  LanguageShown(const LanguageShown&) = delete;
  LanguageShown& operator=(const LanguageShown&) = delete;
};

void ExpectReadable(const QWidget& window, const std::string& what) {
  const std::vector<std::string> problems = UnreadableTexts(window);
  EXPECT_TRUE(problems.empty()) << what << ":" << DescribeProblems(problems);
}

// The settings a page's varying texts depend on: "" leaves the key out.
struct SettingsCase {
  const char* name;
  const char* mailTLS;
};
constexpr SettingsCase kSettingsCases[] = {
    {"a file from before the encryption choice", ""},  // "automatic", with its note
    {"no encryption chosen", "0"},                     // the warning note
    {"SSL/TLS chosen", "2"},
};

TEST(DialogTexts, EverySettingsPageIsReadableInEachLanguage) {
  for (const Language& language : kLanguages) {
    const LanguageShown shown(language.language);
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
      TSetForm form(host);
      form.show();
      QTreeWidgetItem* root = form.TreeView->topLevelItem(0);
      ASSERT_EQ(root->childCount(), 7);
      for (int page = 0; page < root->childCount(); ++page) {
        form.TreeView->setCurrentItem(root->child(page));
        ExpectReadable(form, "page " + root->child(page)->text(0).toStdString());
      }
    }
  }
}

TEST(DialogTexts, TheOtherDialogsAreReadableInEachLanguage) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    const LanguageShown shown(language.language);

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
