// The mail page's encryption choice: what it shows for each MailTLS value
// (and for a file from before the choice), what OK saves and hands on.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dialogs/fake_set_form_host.h"
#include "dialogs/saved_value.h"
#include "dialogs/set_form.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::ValueOf;

TEST(SetFormMailTls, ShowsSavesAndAppliesTheChoice) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Case {
    const char* name;
    const char* line;  // the MailTLS line of the file
    int shown;         // the choice shown on opening
    int picked;        // the choice made before OK, -1 for none
    const char* note;
    const char* saved;  // "automatic" leaves the file's line as it was
  };
  const Case cases[] = {
      {"from before the choice", "", 3, -1, "STLSがなければ暗号化されません", "<missing>"},
      {"from before the choice, then TLS picked", "", 3, 2, "", "2"},
      {"none", "MailTLS=0\n", 0, -1, "暗号化されていない接続です", "0"},
      {"STARTTLS", "MailTLS=1\n", 1, -1, "", "1"},
      {"SSL/TLS", "MailTLS=2\n", 2, -1, "", "2"},
      {"unknown value", "MailTLS=7\n", 3, -1, "STLSがなければ暗号化されません", "7"},
      {"TLS, then none picked", "MailTLS=2\n", 2, 0, "暗号化されていない接続です", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::FakeSetFormHost host{dir.File("kestomon.ini")};
    dir.Write("kestomon.ini", std::string("[Kestomon]\nMailHost=pop.example.net\nMailPort=995\n") + c.line);
    auto form = std::make_unique<TSetForm>(host);
    form->show();
    EXPECT_EQ(form->CBMailTLS->currentIndex(), c.shown);
    EXPECT_EQ(form->CBMailTLS->itemText(0), "暗号化なし");
    EXPECT_EQ(form->CBMailTLS->itemText(1), "STARTTLS");
    EXPECT_EQ(form->CBMailTLS->itemText(2), "SSL/TLS");
    if (c.picked >= 0) form->CBMailTLS->setCurrentIndex(c.picked);
    EXPECT_EQ(form->LMailTLS->text().toStdString(), c.note);
    form->Button1Click();
    EXPECT_EQ(ValueOf(test::ReadFile(host.path), "MailTLS"), c.saved);
    const int chosen = c.picked >= 0 ? c.picked : c.shown;
    const std::string applied = chosen <= 2 ? std::to_string(chosen) : "";
    EXPECT_EQ(host.CallsStarting("SetMailSecurity"), std::vector<std::string>{"SetMailSecurity " + applied});
  }
}

TEST(SetFormMailTls, AChoiceByHandTakesTheStandardPortAlong) {
  struct Case {
    const char* port;
    int picked;
    const char* after;
  };
  const Case cases[] = {
      {"110", 2, "995"}, {"995", 1, "110"}, {"995", 0, "110"}, {"1110", 2, "1110"}, {"110", 1, "110"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.port) + " -> " + std::to_string(c.picked));
    test::TempDir dir;
    test::FakeSetFormHost host{dir.File("kestomon.ini")};
    dir.Write("kestomon.ini", std::string("[Kestomon]\nMailPort=") + c.port + "\n");
    auto form = std::make_unique<TSetForm>(host);
    form->show();
    EXPECT_EQ(form->EdtPort->text().toStdString(), c.port) << "opening changes no port";
    form->CBMailTLS->setCurrentIndex(c.picked);
    emit form->CBMailTLS->activated(c.picked);
    EXPECT_EQ(form->EdtPort->text().toStdString(), c.after);
  }
}

}  // namespace
}  // namespace kesto
