/*
 * Tests the about dialog and its clickable light labels: the program and skin texts it shows,
 * which addresses a click opens, and how a label looks on hover and press. Each URL scheme the
 * tests can produce is routed through QDesktopServices to a recording object, so a click is
 * checked by the list of addresses asked for instead of reaching the desktop. The fixture installs
 * those handlers when it is built and removes them when it is destroyed, so each test starts with
 * an empty record and leaves no handler behind.
 */
#include "dialogs/about_form.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "support/ui_language_pin.h"

namespace kesto {

// Takes the place of the desktop: records every address it is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Addresses in the order they were asked for, as QUrl::toString spells them, so a test can
  // compare both content and order.
  std::vector<std::string> opened;

 public slots:
  // QDesktopServices calls this by the name "Open" given in setUrlHandler, so it must stay a slot
  // under that name taking a QUrl.
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

namespace {

struct AboutFormTest : ::testing::Test {
  // Registered per scheme because a URL whose scheme has no handler would go to the real desktop.
  AboutFormTest() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &desktop, "Open");
  }
  // Unregistering here keeps the recorder, destroyed with the fixture, from being called by a
  // later test.
  ~AboutFormTest() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  // Every scheme a test may meet goes to the recorder, never to the desktop.
  static constexpr const char* kSchemes[] = {"http",       "https",     "mailto", "file",
                                             "javascript", "kesto-run", "ftp",    "data"};
  UrlRecorder desktop;
};

// Clicks at (2,2), a point inside any label that has a visible size.
void ClickOn(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2)); }

TEST_F(AboutFormTest, ShowsTheProgramAndTheSkin) {
  // The title compared below is the Japanese one, so the language must be pinned before the form
  // is built.
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  const AboutSkinInfo skin{"Blue Glass", "2.1", "Hanako", "https://skins.example.net/blue", "hanako@example.net"};
  TAboutForm form(skin);
  form.show();
  EXPECT_EQ(form.windowTitle(), "バージョン情報");
  EXPECT_EQ(form.Label1->text(), "Kestomon");
  EXPECT_EQ(form.Label2->text(), "Ver 1.30beta2");
  EXPECT_TRUE(form.Label1->font().bold());
  EXPECT_EQ(form.LightLabel1->text(), "https://kestomon.example.org/");
  EXPECT_EQ(form.LightLabel2->text(), "kestomon@example.org");
  EXPECT_EQ(form.LTitle->text(), "Blue Glass");
  EXPECT_EQ(form.LVer->text(), "2.1");
  EXPECT_EQ(form.LAuthor->text(), "Hanako");
  EXPECT_EQ(form.LHP->text(), "https://skins.example.net/blue");
  EXPECT_EQ(form.LEMail->text(), "hanako@example.net");

  // Clicked in a different order from the labels above; the expected list follows the clicks, with
  // the mail address gaining a mailto: prefix and the homepage opening as written.
  ClickOn(form.LEMail);
  ClickOn(form.LHP);
  ClickOn(form.LightLabel1);
  ClickOn(form.LightLabel2);
  EXPECT_EQ(desktop.opened, (std::vector<std::string>{"mailto:hanako@example.net", "https://skins.example.net/blue",
                                                      "https://kestomon.example.org/", "mailto:kestomon@example.org"}));
}

TEST_F(AboutFormTest, SkinWithoutInformationShowsAndOpensNothing) {
  // An all-empty AboutSkinInfo: every skin label stays empty and clicking one opens nothing.
  TAboutForm form(AboutSkinInfo{});
  form.show();
  for (QLabel* label :
       {form.LTitle, form.LVer, form.LAuthor, static_cast<QLabel*>(form.LHP), static_cast<QLabel*>(form.LEMail)})
    EXPECT_TRUE(label->text().isEmpty());
  ClickOn(form.LHP);
  ClickOn(form.LEMail);
  EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(AboutFormTest, OkCloses) {
  TAboutForm form(AboutSkinInfo{});
  form.show();
  // OK accepts the dialog and hides it, so result() reads Accepted afterwards.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

// Each row drives a bare label through JumpType, JumpTo and its caption, then calls Click. The
// rows show jtMail prefixing mailto:, jtFile turning "tmp/x.txt" into a file URL rooted at /,
// jtCaption opening the caption even when JumpTo is set, and jtNone or an empty target opening
// nothing.
TEST_F(AboutFormTest, JumpTargetsByType) {
  const struct {
    const char* name;
    TJumpType type;
    const char* jumpTo;
    const char* caption;
    std::vector<std::string> opened;
  } rows[] = {
      {"custom opens as is", TJumpType::jtCust, "https://a.example/", "x", {"https://a.example/"}},
      {"home opens as is", TJumpType::jtHome, "http://b.example/", "x", {"http://b.example/"}},
      {"mail", TJumpType::jtMail, "c@example.org", "x", {"mailto:c@example.org"}},
      {"file", TJumpType::jtFile, "tmp/x.txt", "x", {"file:///tmp/x.txt"}},
      {"none", TJumpType::jtNone, "https://d.example/", "x", {}},
      {"caption opens its text", TJumpType::jtCaption, "", "https://e.example/", {"https://e.example/"}},
      {"caption with a target opens only the text",
       TJumpType::jtCaption,
       "https://f.example/",
       "https://g.example/",
       {"https://g.example/"}},
      {"empty target", TJumpType::jtMail, "", "x", {}},
  };
  for (const auto& row : rows) {
    desktop.opened.clear();
    // A fresh label per row so no JumpType or handler carries over between rows.
    TLightLabel label;
    label.JumpType = row.type;
    label.JumpTo = row.jumpTo;
    label.setText(row.caption);
    int clicks = 0;
    label.OnClick = [&](TLightLabel&) { ++clicks; };
    label.Click();
    EXPECT_EQ(desktop.opened, row.opened) << row.name;
    // OnClick fires once per Click whether or not anything opens.
    EXPECT_EQ(clicks, 1) << row.name;
  }
}

// Texts that look like markup must keep Qt::PlainText and come back unchanged, so a skin cannot
// add links or images through them.
TEST_F(AboutFormTest, SkinTextsAreShownAsWritten) {
  const std::string rich[] = {"<b>x</b>", "<img src=\"/tmp/fifo\">", "<a href=\"file:///etc\">y</a>",
                              "https://a.example/<b>", "<i>e</i>@example.org"};
  TAboutForm form(AboutSkinInfo{rich[0], rich[1], rich[2], rich[3], rich[4]});
  const QLabel* labels[] = {form.LTitle, form.LVer, form.LAuthor, form.LHP, form.LEMail};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(labels[i]->textFormat(), Qt::PlainText) << rich[i];
    EXPECT_EQ(labels[i]->text().toStdString(), rich[i]);
  }
}

// IsOpenableSkinLink and the form must agree: the homepage text is always shown as written, but a
// click opens it, and the cursor becomes a pointing hand, only when the check passes. The rows
// show the scheme compared without regard to case, a mailto subject accepted but an attach query
// refused, and relative, scheme-relative, hostless and non-web schemes refused.
TEST_F(AboutFormTest, OnlyWebAndMailAddressesOfTheSkinOpen) {
  const struct {
    const char* url;
    bool opens;
  } rows[] = {
      {"https://skins.example.net/blue", true},
      {"http://skins.example.net/", true},
      {"HTTPS://SKINS.EXAMPLE.NET/", true},
      {"mailto:hanako@example.net", true},
      {"mailto:hanako@example.net?subject=Blue%20Glass", true},
      {"mailto:hanako@example.net?attach=/home/u/.ssh/id_rsa", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://skins.example.net/", false},
      {"kesto-run://settime", false},
      {"skins/readme.html", false},
      {"/etc/passwd", false},
      {"//skins.example.net/", false},
      {"http:///no-host", false},
      {"http:skins", false},
  };
  for (const auto& row : rows) {
    desktop.opened.clear();
    EXPECT_EQ(IsOpenableSkinLink(row.url), row.opens) << row.url;
    TAboutForm form(AboutSkinInfo{"t", "v", "a", row.url, ""});
    form.show();
    EXPECT_EQ(form.LHP->text().toStdString(), row.url);
    ClickOn(form.LHP);
    EXPECT_EQ(desktop.opened.size(), row.opens ? 1u : 0u) << row.url;
    EXPECT_EQ(form.LHP->cursor().shape(), row.opens ? Qt::PointingHandCursor : Qt::ArrowCursor) << row.url;
  }
  // The e-mail address opens as a mail link, only as a plain address.
  for (const auto& [mail, opens] :
       {std::pair<const char*, bool>{"hanako@example.net", true}, {"hanako@example.net?attach=/etc/passwd", false}}) {
    desktop.opened.clear();
    TAboutForm form(AboutSkinInfo{"", "", "", "", mail});
    form.show();
    ClickOn(form.LEMail);
    EXPECT_EQ(desktop.opened.size(), opens ? 1u : 0u) << mail;
    EXPECT_EQ(form.LEMail->text().toStdString(), mail);
  }
}

TEST_F(AboutFormTest, LightLabelLooks) {
  TLightLabel label;
  label.setText("link");
  label.resize(60, 16);
  label.show();
  // Blue is the label's default font colour and red the colour while pressed, as the checks below
  // show.
  const TColor blue = RGBColor(0, 0, 255);
  const TColor red = RGBColor(255, 0, 0);
  EXPECT_EQ(label.ShownColor(), clBtnFace);
  EXPECT_EQ(label.ShownFont().color, blue);
  EXPECT_FALSE(label.ShownFont().font.underline());
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

  int entered = 0, left = 0;
  label.OnMouseEnter = [&](TLightLabel&) { ++entered; };
  label.OnMouseLeave = [&](TLightLabel&) { ++left; };
  // An enter event built by hand with local, scene and global positions and sent straight to the
  // label, so no real pointer is needed.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), label.mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(&label, &enter);
  EXPECT_TRUE(label.ShownFont().font.underline()) << "light look";
  EXPECT_EQ(label.ShownFont().color, blue);
  EXPECT_EQ(entered, 1);

  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(label.ShownFont().color, red) << "click look";
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(label.ShownFont().font.underline()) << "released inside: light look";

  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  // Released at x 200, beyond the label's 60-pixel width, so the press ends outside and the label
  // drops back to its default look instead of the light one.
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(200, 5));
  EXPECT_EQ(label.ShownFont().color, blue) << "released outside: default look";
  EXPECT_FALSE(label.ShownFont().font.underline());

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&label, &leave);
  EXPECT_EQ(left, 1);

  // With the light look switched off, entering leaves the font without underline; SetDefaultColor
  // then changes the background colour the label reports.
  label.LightEnabled = false;
  QApplication::sendEvent(&label, &enter);
  EXPECT_FALSE(label.ShownFont().font.underline()) << "light look switched off";
  label.SetDefaultColor(RGBColor(1, 2, 3));
  EXPECT_EQ(label.ShownColor(), RGBColor(1, 2, 3));
}

}  // namespace
}  // namespace kesto

#include "about_form_test.moc"
