/*
 * Tests TNetstatForm, the dialog that lists TCP endpoints, using a reader that counts its calls
 * and always returns the same five rows through ConnectionRecords. The form reads once when it is
 * built and again on refresh. It lists only listening and established endpoints, names well-known
 * ports and sorts by comparing cell texts. The sort direction is kept in a NetstatSortFlags owned
 * by the caller, so it carries over to a new dialog. TcpListCommand owns such flags, opens the
 * list modally and closes an open list when it is run again.
 */
#include "dialogs/netstat_form.h"
#include "support/ui_language_pin.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Packs four octets with the first in the lowest byte, as the rows hold addresses. Addr(192, 168,
// 1, 10) is 192 | 168<<8 | 1<<16 | 10<<24, and the form shows it as 192.168.1.10.
constexpr std::uint32_t Addr(unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; }

// Rows as the platform's table gives them, turned into records by the reading side.
std::vector<TMibTcpRow> SampleRows() {
  // As the expected texts bear out, each row holds state, local address and port, then remote
  // address and port. The listening row's zero remote side shows as *:*.
  std::vector<TMibTcpRow> rows{
      {kTcpListening, Addr(0, 0, 0, 0), 25, 0, 0},
      {kTcpEstablished, Addr(192, 168, 1, 10), 1042, Addr(10, 0, 0, 5), 110},
      {kTcpEstablished, Addr(9, 1, 1, 1), 53, Addr(10, 0, 0, 1), 5000},
      {0x06, Addr(10, 0, 0, 7), 80, Addr(10, 0, 0, 8), 4000},  // TIME_WAIT: not listed
      {kTcpEstablished, Addr(10, 0, 0, 9), 3000, Addr(127, 0, 0, 1), 80},
  };
  // Only this row has a program, so the fourth column is empty elsewhere, and copying a row
  // without a program gives three fields.
  rows[1].program = "fetchmail";
  return rows;
}

// Returns the texts of the first three columns of one list row.
std::vector<std::string> Row(const TNetstatForm& form, int index) {
  const QTreeWidgetItem* item = form.lv->topLevelItem(index);
  return {item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString()};
}

std::vector<std::string> Column(const TNetstatForm& form, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < form.lv->topLevelItemCount(); ++i)
    texts.push_back(form.lv->topLevelItem(i)->text(column).toStdString());
  return texts;
}

// flags starts all false and is passed to every form, so tests read what the forms wrote into it;
// reads counts every call of reader.
struct NetstatFormTest : ::testing::Test {
  NetstatSortFlags flags{};
  int reads = 0;
  TcpRecordReader reader = [this] {
    ++reads;
    return ConnectionRecords(SampleRows());
  };
};

TEST_F(NetstatFormTest, ListsEndpointsWithoutPaddingSpaces) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  TNetstatForm form(flags, reader);
  EXPECT_EQ(form.windowTitle(), "TCP/IP接続一覧");
  EXPECT_EQ(form.lv->headerItem()->text(0).toStdString(), "ローカル アドレス");
  EXPECT_EQ(form.lv->headerItem()->text(1).toStdString(), "リモート アドレス");
  EXPECT_EQ(form.lv->headerItem()->text(2).toStdString(), "状態");
  EXPECT_EQ(form.lv->columnWidth(0), 150);
  EXPECT_EQ(form.lv->columnWidth(1), 150);
  EXPECT_EQ(form.lv->columnWidth(2), 90);
  EXPECT_EQ(form.lv->headerItem()->text(3).toStdString(), "プログラム");
  EXPECT_EQ(form.Button1->text(), "更新");
  EXPECT_EQ(form.Button2->text(), "閉じる");
  EXPECT_EQ(form.Copy->text().toStdString(), "コピー(&C)");
  EXPECT_EQ(form.Copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

  ASSERT_EQ(form.lv->topLevelItemCount(), 4) << "only listening and established endpoints";
  EXPECT_EQ(Row(form, 0), (std::vector<std::string>{"0.0.0.0:SMTP", "*:*", "listening"}))
      << "a listening endpoint has no remote side";
  EXPECT_EQ(Row(form, 1), (std::vector<std::string>{"192.168.1.10:1042", "10.0.0.5:POP3", "established"}));
  EXPECT_EQ(Column(form, 3), (std::vector<std::string>{"", "fetchmail", "", ""})) << "the program, where known";
  EXPECT_EQ(Row(form, 2), (std::vector<std::string>{"9.1.1.1:DNS", "10.0.0.1:5000", "established"}))
      << "the trailing space of \"DNS \" is gone";
}

TEST_F(NetstatFormTest, RefreshReadsTheTableAgain) {
  TNetstatForm form(flags, reader);
  EXPECT_EQ(reads, 1);
  // The list is sorted first, so the refresh is seen to replace the sorted order with the table's
  // own order.
  form.lvColumnClick(0);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(Row(form, 0)[0], "0.0.0.0:SMTP") << "new rows come in the table's order";
  EXPECT_EQ(form.lv->topLevelItemCount(), 4);
}

TEST_F(NetstatFormTest, SortingComparesTextsAndAlternates) {
  TNetstatForm form(flags, reader);
  form.lvColumnClick(0);
  EXPECT_EQ(Column(form, 0),
            (std::vector<std::string>{"0.0.0.0:SMTP", "10.0.0.9:3000", "192.168.1.10:1042", "9.1.1.1:DNS"}))
      << "10.x sorts before 9.x";
  EXPECT_EQ(flags, (NetstatSortFlags{true, false, false, false}));
  form.lvColumnClick(0);
  EXPECT_EQ(Column(form, 0),
            (std::vector<std::string>{"9.1.1.1:DNS", "192.168.1.10:1042", "10.0.0.9:3000", "0.0.0.0:SMTP"}));
  EXPECT_EQ(flags, (NetstatSortFlags{false, false, false, false}));

  form.lvColumnClick(2);  // each column has its own flag: ascending first
  EXPECT_EQ(Column(form, 2).back(), "listening");
  EXPECT_EQ(flags, (NetstatSortFlags{false, false, true, false}));
  form.lvColumnClick(1);
  // '*' sorts before any digit, so an ascending sort on the remote column puts the listening row
  // first.
  EXPECT_EQ(Column(form, 1).front(), "*:*");
}

// The fixture's flags outlive the first form, so the second dialog starts from the direction the
// first one left.
TEST_F(NetstatFormTest, SortFlagsOutliveTheDialog) {
  {
    TNetstatForm form(flags, reader);
    form.lvColumnClick(0);
  }
  TNetstatForm reopened(flags, reader);
  reopened.lvColumnClick(0);
  EXPECT_EQ(Column(reopened, 0).front(), "9.1.1.1:DNS") << "the second click, in a new dialog, sorts descending";
}

TEST_F(NetstatFormTest, CopyPutsOneRowOnTheClipboard) {
  TNetstatForm form(flags, reader);
  QApplication::clipboard()->setText("before");
  // With no current item, CopyClick leaves the clipboard untouched.
  form.CopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "before") << "no row selected: nothing copied";

  form.lv->setCurrentItem(form.lv->topLevelItem(1));
  form.Copy->trigger();
  // The copied row is tab-separated, with the program as a fourth field when the row has one.
  EXPECT_EQ(QApplication::clipboard()->text(), "192.168.1.10:1042\t10.0.0.5:POP3\testablished\tfetchmail");
}

// Ctrl+C must reach the Copy action through its shortcut, which needs an active window and a
// focused list; that is why the test shows, activates and waits.
TEST_F(NetstatFormTest, CtrlCCopiesTheSelectedRow) {
  TNetstatForm form(flags, reader);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.lv->setFocus();
  form.lv->setCurrentItem(form.lv->topLevelItem(0));
  QTest::keyClick(form.lv, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "0.0.0.0:SMTP\t*:*\tlistening") << "no program, no fourth column";
}

// Run opens the list and blocks in its modal loop. The zero-delay timer fires inside that loop,
// sorts on column 1 and calls Run again, which closes the open list so the outer Run returns.
TEST_F(NetstatFormTest, TheCommandClosesTheOpenList) {
  TcpListCommand command(reader);
  bool sawOpen = false;
  // Runs inside the list's modal loop, as the hot key does.
  QTimer::singleShot(0, [&] {
    sawOpen = command.IsOpen();
    command.OpenForm()->lvColumnClick(1);
    command.Run(nullptr);
  });
  command.Run(nullptr);
  EXPECT_TRUE(sawOpen);
  EXPECT_FALSE(command.IsOpen());
  EXPECT_EQ(command.SortFlags, (NetstatSortFlags{false, true, false, false})) << "the command keeps the flags";
}

}  // namespace
}  // namespace kesto
