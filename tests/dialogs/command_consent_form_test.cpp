/*
 * Tests that TCommandConsentForm shows a skin's command line and skin path exactly as given, in
 * plain-text boxes that wrap long lines, and that it records the user's answer. Each test builds
 * the form straight from the two strings, and the last test shows it and reads Choice() and
 * result() after one action. Only the two run buttons accept the dialog. Cancel, Escape, Enter and
 * closing all give CommandConsent::Cancel with QDialog::Rejected, and so does a form nobody has
 * answered.
 */
#include "dialogs/command_consent_form.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace kesto {
namespace {

std::string Shown(const QPlainTextEdit* edit) { return edit->toPlainText().toStdString(); }

// Whatever a skin puts in its command line or its file name is shown as the
// characters it is: no markup is rendered, no entity decoded, nothing cut.
TEST(CommandConsentForm, ShowsTheCommandAndTheSkinAsTheyAre) {
  struct Case {
    std::string commandLine;
    std::string skinPath;
  } cases[] = {
      {"/bin/echo <b>bold</b> &amp; <a href='x'>link</a>", "/home/a/skin/<i>x</i>&amp;.xml"},
      {"sh -c 'rm -rf ~' # 見えない", "/home/a/スキン/猫 skin.xml"},
      {"  leading blanks\tand a tab", "relative.xml"},
  };
  for (const Case& c : cases) {
    TCommandConsentForm form(c.commandLine, c.skinPath);
    EXPECT_EQ(Shown(form.CommandLine), c.commandLine);
    EXPECT_EQ(Shown(form.SkinFile), c.skinPath);
    for (const QLabel* label : form.findChildren<QLabel*>())
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
  }
}

// A long line without a blank breaks at the edge of the box: all of it can be
// read without scrolling sideways.
TEST(CommandConsentForm, ALongLineWraps) {
  const std::string longLine = "/opt/" + std::string(400, 'x') + "/run.sh";
  TCommandConsentForm form(longLine, "/s/" + std::string(300, 'y') + ".xml");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const QPlainTextEdit* edit : {form.CommandLine, form.SkinFile}) {
    EXPECT_EQ(edit->horizontalScrollBar()->maximum(), 0);
    const QTextLayout* layout = edit->document()->firstBlock().layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_GT(layout->lineCount(), 1);
  }
  EXPECT_EQ(Shown(form.CommandLine), longLine);
}

TEST(CommandConsentForm, OnlyARunButtonRunsAnything) {
  struct Case {
    const char* what;
    std::function<void(TCommandConsentForm&)> act;
    CommandConsent choice;
    int result;
  } cases[] = {
      {"run once", [](TCommandConsentForm& f) { f.ButtonOnce->click(); }, CommandConsent::Once, QDialog::Accepted},
      {"always", [](TCommandConsentForm& f) { f.ButtonAlways->click(); }, CommandConsent::Always, QDialog::Accepted},
      {"cancel", [](TCommandConsentForm& f) { f.ButtonCancel->click(); }, CommandConsent::Cancel, QDialog::Rejected},
      {"Escape", [](TCommandConsentForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, CommandConsent::Cancel,
       QDialog::Rejected},
      {"Enter", [](TCommandConsentForm& f) { QTest::keyClick(&f, Qt::Key_Return); }, CommandConsent::Cancel,
       QDialog::Rejected},
      {"Escape in the command line", [](TCommandConsentForm& f) { QTest::keyClick(f.CommandLine, Qt::Key_Escape); },
       CommandConsent::Cancel, QDialog::Rejected},
      {"Enter in the command line", [](TCommandConsentForm& f) { QTest::keyClick(f.CommandLine, Qt::Key_Return); },
       CommandConsent::Cancel, QDialog::Rejected},
      {"closed", [](TCommandConsentForm& f) { f.close(); }, CommandConsent::Cancel, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    TCommandConsentForm form("/bin/true", "/s/skin.xml");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    c.act(form);
    EXPECT_EQ(form.Choice(), c.choice) << c.what;
    EXPECT_EQ(form.result(), c.result) << c.what;
    EXPECT_FALSE(form.isVisible()) << c.what;
  }
  EXPECT_EQ(TCommandConsentForm("", "").Choice(), CommandConsent::Cancel) << "before any button";
}

}  // namespace
}  // namespace kesto
