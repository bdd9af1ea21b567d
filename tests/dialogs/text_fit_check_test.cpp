// The text checker the language tests rely on: it must see a text cut off
// by its widget and a character drawn as a box, and nothing in a text that
// has its room.
#include "support/text_fit_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "dialogs/dialog_font.h"

namespace kesto::test {
namespace {

// A script no font on a desktop like this one has (Adlam).
const QString kNoFont = QString::fromUtf8("\xF0\x9E\xA4\x80");

// One row of the table the main test walks: build fills a fresh 300 x 100 window with the widget
// under test, and problem is a piece of text that must appear in at least one reported problem, or
// nullptr when the report must be empty.
struct Case {
  const char* name;
  std::function<void(QWidget& window)> build;
  const char* problem;  // a part of the report expected; nullptr for none
};

// Places a label at 4,4 with the given size as a child of window, so the label goes when the
// window does; the label is returned so a case can turn on word wrap.
QLabel* Label(QWidget& window, const QString& text, int width, int height) {
  auto* label = new QLabel(text, &window);
  label->setGeometry(4, 4, width, height);
  return label;
}

// Each case with room has a cut twin, so a checker that reports everything or nothing fails one of
// the pair. Expected fragments carry the sizes set here, such as "has 50" for the 50 px label.
const Case kCases[] = {
    {"a label with room", [](QWidget& w) { Label(w, QString::fromUtf8("CPU使用率が"), 120, 20); }, nullptr},
    {"a label cut on the right", [](QWidget& w) { Label(w, QString::fromUtf8("CPU使用率が"), 50, 20); },
     "px wide, has 50"},
    {"a label lower than its line", [](QWidget& w) { Label(w, "Memory", 120, 6); }, "px high, has 6"},
    {"a character no font has", [](QWidget& w) { Label(w, "A" + kNoFont + "B", 120, 20); }, "no glyph"},
    {"a wrapped label with room for its lines",
     [](QWidget& w) { Label(w, "Keys are grabbed on the X server", 90, 60)->setWordWrap(true); }, nullptr},
    {"a wrapped label with room for one line of two",
     [](QWidget& w) { Label(w, "Keys are grabbed on the X server", 90, 16)->setWordWrap(true); }, "wrapped, needs"},
    {"a check box with room", [](QWidget& w) { (new QCheckBox("Start at login", &w))->setGeometry(4, 4, 200, 20); },
     nullptr},
    {"a check box whose text runs past it",
     [](QWidget& w) { (new QCheckBox("Start at login", &w))->setGeometry(4, 4, 60, 20); }, "Start at login\": needs"},
    {"a mnemonic is not drawn", [](QWidget& w) { (new QPushButton("&OK", &w))->setGeometry(4, 4, 70, 25); }, nullptr},
    {"a push button too narrow for its text",
     [](QWidget& w) { (new QPushButton("Cancel everything", &w))->setGeometry(4, 4, 65, 25); }, "px wide"},
    {"a group box title longer than the box",
     [](QWidget& w) { (new QGroupBox("Run automatically when idle", &w))->setGeometry(4, 4, 60, 60); },
     "\"Run automatically when idle\""},
    {"a combo box too narrow for its choice",
     [](QWidget& w) {
       auto* combo = new QComboBox(&w);
       combo->addItem("Not encrypted at all");
       // With a single item, the current choice is "Not encrypted at all", and the 60 px box is
       // too narrow for it.
       combo->setGeometry(4, 4, 60, 22);
     },
     "\"Not encrypted at all\""},
    {"tabs with room",
     [](QWidget& w) {
       auto* tabs = new QTabBar(&w);
       for (const char* name : {"Interval", "Network"}) tabs->addTab(name);
       tabs->setGeometry(4, 4, 280, 30);
     },
     nullptr},
    {"tabs pushed out of their bar",
     [](QWidget& w) {
       auto* tabs = new QTabBar(&w);
       for (const char* name : {"Refresh interval", "Network", "Memory optimisation"}) tabs->addTab(name);
       // Three titles in 120 px cannot all fit, so at least one tab must be reported outside the
       // bar.
       tabs->setGeometry(4, 4, 120, 30);
     },
     "the tab is outside the bar"},
    {"a tree entry wider than the tree",
     [](QWidget& w) {
       auto* tree = new QTreeWidget(&w);
       // With no header, only the item's text is left to be reported.
       tree->setHeaderHidden(true);
       new QTreeWidgetItem(tree, QStringList{"Memory optimisation"});
       tree->setGeometry(4, 4, 60, 80);
     },
     "\"Memory optimisation\": needs"},
    {"a column title wider than its column",
     [](QWidget& w) {
       auto* list = new QTreeWidget(&w);
       list->setHeaderLabels({"Local address", "State"});
       // Without this, the last column would stretch. Sizing column 0 to 40 px then leaves "Local
       // address" wider than its column, though the 280 px tree itself has room.
       list->header()->setStretchLastSection(false);
       list->header()->resizeSection(0, 40);
       list->setGeometry(4, 4, 280, 80);
     },
     "\"Local address\": needs"},
};

TEST(TextFitCheck, FindsCutTextsAndMissingGlyphs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new window per case keeps one case's widgets out of the next case's report.
    QWidget window;
    // The font is set before build runs, so the widgets it creates take it on.
    window.setFont(DialogFont());
    window.resize(300, 100);
    c.build(window);
    // The window is shown before the check, since HiddenWidgetsAreLeftAlone expects hidden widgets
    // to yield nothing.
    window.show();
    const std::vector<std::string> problems = UnreadableTexts(window);
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
      continue;
    }
    // Matching by substring leaves the rest of each message free; one problem holding the fragment
    // is enough.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& problem) { return problem.find(c.problem) != std::string::npos; }))
        << "not reported:" << DescribeProblems(problems);
  }
}

TEST(TextFitCheck, HiddenWidgetsAreLeftAlone) {
  QWidget window;
  // A 4 x 4 px label with a glyph no font has would fail both ways, yet, hidden, it must yield no
  // problem.
  Label(window, "A" + kNoFont, 4, 4)->hide();
  window.show();
  EXPECT_TRUE(UnreadableTexts(window).empty());
}

TEST(TextFitCheck, MenuEntriesAreCheckedForGlyphs) {
  QMenu menu;
  menu.addAction(QString::fromUtf8("設定"));
  menu.addAction("Exit\tCtrl+Q");
  menu.addAction("Broken " + kNoFont);
  // popup makes the menu visible, so its entries are checked.
  menu.popup(QPoint(0, 0));
  const std::vector<std::string> problems = UnreadableTexts(menu);
  // Exactly one problem is expected: the Japanese entry and the entry whose tab comes before its
  // shortcut must pass.
  ASSERT_EQ(problems.size(), 1u) << DescribeProblems(problems);
  EXPECT_NE(problems[0].find("no glyph for \"" + kNoFont.toStdString() + "\""), std::string::npos) << problems[0];
}

TEST(TextFitCheck, NamesTheMissingCharacters) {
  const QFont font = DialogFont();
  // Missing characters come back in order, once per occurrence: two kNoFont give kNoFont +
  // kNoFont, while the katakana, the space and x are dropped.
  EXPECT_EQ(MissingGlyphs(QString::fromUtf8("メール ") + kNoFont + "x" + kNoFont, font), kNoFont + kNoFont);
  EXPECT_EQ(MissingGlyphs(QString::fromUtf8("ウインドウの透明度 50%"), font), QString());
}

}  // namespace
}  // namespace kesto::test
