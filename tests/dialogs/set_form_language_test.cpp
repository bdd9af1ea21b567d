// The interface's language on the settings dialog's Design page: what it
// shows for each value of the file, and what OK saves.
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

// Each case writes a fresh file whose [Kestomon] section holds only the case's Language line,
// opens the dialog, checks the shown index, optionally picks another and presses OK. A saved value
// of "<missing>" means OK wrote no Language line, so an untouched dialog on a file without a
// choice adds none. Picking index 0 saves "auto". An unknown value such as Klingon shows index 0
// yet is written back unchanged.
TEST(SetFormLanguage, ShowsTheFilesChoiceAndSavesOnlyAChange) {
  struct Case {
    const char* name;
    const char* line;  // the Language line of the file
    int shown;         // automatic, English, Japanese
    int picked;        // -1: untouched
    const char* saved;
  };
  const Case cases[] = {
      {"no choice yet, untouched", "", 0, -1, "<missing>"},
      {"no choice yet, Japanese picked", "", 0, 2, "Japanese"},
      {"English, untouched", "Language=English\n", 1, -1, "English"},
      {"Japanese, then automatic", "Language=Japanese\n", 2, 0, "auto"},
      {"an unknown value shows automatic and stays", "Language=Klingon\n", 0, -1, "Klingon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::FakeSetFormHost host{dir.File("kestomon.ini")};
    // The host only holds the path, so the file can be written after it is built but must exist
    // before the form reads it.
    dir.Write("kestomon.ini", std::string("[Kestomon]\n") + c.line);
    auto form = std::make_unique<TSetForm>(host);
    form->show();
    EXPECT_EQ(form->CBLanguage->currentIndex(), c.shown);
    if (c.picked >= 0) form->CBLanguage->setCurrentIndex(c.picked);
    form->Button1Click();
    EXPECT_EQ(ValueOf(test::ReadFile(host.path), "Language"), c.saved);
  }
}

// The first form is built before the pin and must show the English texts. Only the form made after
// the pin shows the Japanese ones. The English and Japanese items are the same in both, because
// each language is named in itself.
TEST(SetFormLanguage, EachLanguageIsNamedInItselfAndTheNoteSaysWhenItApplies) {
  const auto labels = [](const TSetForm& form) {
    QStringList texts;
    for (const QLabel* label : form.TabDesign->findChildren<QLabel*>()) texts << label->text();
    return texts;
  };
  test::TempDir dir;
  test::FakeSetFormHost host{dir.File("kestomon.ini")};
  {
    TSetForm form(host);
    EXPECT_EQ(form.CBLanguage->itemText(0), "Automatic (system)");
    EXPECT_EQ(form.CBLanguage->itemText(1), "English");
    EXPECT_EQ(form.CBLanguage->itemText(2), QString::fromUtf8("日本語"));
    EXPECT_TRUE(labels(form).contains("Takes effect at the next start."));
  }
  const kesto::test::UiLanguagePin japanese;
  TSetForm form(host);
  EXPECT_EQ(form.CBLanguage->itemText(0), QString::fromUtf8("自動 (システム)"));
  EXPECT_EQ(form.CBLanguage->itemText(1), "English");
  EXPECT_EQ(form.CBLanguage->itemText(2), QString::fromUtf8("日本語"));
  EXPECT_TRUE(labels(form).contains(QString::fromUtf8("言語")));
  EXPECT_TRUE(labels(form).contains(QString::fromUtf8("次の起動から有効になります。")));
}

}  // namespace
}  // namespace kesto
