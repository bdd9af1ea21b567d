/*
 * Checks QtMessageBoxes: which widget owns a box, whether the box stays on top, how MsgButtons and
 * MsgIcon map to Qt's standard buttons and icons, and how the pressed button maps back to a
 * MsgAnswer. The run hook stands in for showing the box, so Boxes records how the box was set up
 * when it would have appeared and returns a chosen button code. SetGadget names the widget that
 * boxes belong to when no modal dialog is open. The owner is decided at Show time from the active
 * modal widget, the gadget's visibility and its native window's stay-on-top flag. Notify boxes are
 * checked separately, as windows that stay open without waiting.
 */
#include "dialogs/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace kesto {
namespace {

// What the box would have been shown as.
struct Seen {
  // Stays false until run is called, so a test can tell whether Show reached the box at all.
  bool ran = false;
  QWidget* parent = nullptr;
  bool onTop = false;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// The run lambda captures this, so copying a Boxes would leave the copy's hook writing into the
// original's seen.
struct Boxes {
  QtMessageBoxes boxes;
  Seen seen;
  // The button code that run returns; it stays QMessageBox::Ok unless a test sets another.
  int answer = QMessageBox::Ok;
  Boxes() {
    boxes.run = [this](QMessageBox& box) {
      seen.ran = true;
      seen.parent = box.parentWidget();
      seen.onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      seen.text = box.text();
      seen.title = box.windowTitle();
      seen.icon = box.icon();
      seen.buttons = box.standardButtons();
      return answer;
    };
  }
};

// The gadget states: absent, shown on top, shown without the hint, shown with the hint on the
// widget but cleared on its native window, or created with the hint but never shown.
enum class Gadget { None, OnTop, NotOnTop, OnTopSwitchedOff, Hidden };
enum class Owner { None, Gadget, Dialog };

// The box belongs to the open modal dialog, or else to the shown gadget, and
// keeps above everything while the gadget does.
TEST(QtMessageBoxes, OwnedByTheOpenDialogOrTheGadgetAndOnTopWithIt) {
  // A modal dialog wins over the gadget as owner, and a hidden gadget owns nothing. onTop is
  // expected only where a visible gadget's native window still has the hint, with or without a
  // dialog over it.
  struct Case {
    const char* name;
    Gadget gadget;
    bool dialogOpen;
    Owner owner;
    bool onTop;
  } const cases[] = {
      {"nothing to belong to", Gadget::None, false, Owner::None, false},
      {"the gadget on top", Gadget::OnTop, false, Owner::Gadget, true},
      {"the gadget not on top", Gadget::NotOnTop, false, Owner::Gadget, false},
      {"on top switched off on the native window", Gadget::OnTopSwitchedOff, false, Owner::Gadget, false},
      {"the gadget hidden in the tray", Gadget::Hidden, false, Owner::None, false},
      {"a dialog over the gadget on top", Gadget::OnTop, true, Owner::Dialog, true},
      {"a dialog without a gadget", Gadget::None, true, Owner::Dialog, false},
      {"a dialog over the hidden gadget", Gadget::Hidden, true, Owner::Dialog, false},
  };
  for (const Case& c : cases) {
    Boxes b;
    std::unique_ptr<QWidget> gadget;
    if (c.gadget != Gadget::None) {
      const Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::Tool;
      gadget =
          std::make_unique<QWidget>(nullptr, c.gadget == Gadget::NotOnTop ? flags : flags | Qt::WindowStaysOnTopHint);
      if (c.gadget != Gadget::Hidden) gadget->show();
      // The hint is cleared only on the native window, which exists after show, while the widget's
      // flags keep it; the expected onTop of false shows the box must go by the native window.
      if (c.gadget == Gadget::OnTopSwitchedOff) gadget->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
      b.boxes.SetGadget(gadget.get());
    }
    // The dialog is built every iteration so Owner::Dialog has a fixed widget to compare against,
    // but it is shown as application-modal only when the case has a dialog open.
    QDialog dialog;
    if (c.dialogOpen) {
      dialog.setWindowModality(Qt::ApplicationModal);
      dialog.show();
      // This guard makes sure the case tests ownership by an open modal dialog rather than running
      // as if none were open.
      ASSERT_EQ(QApplication::activeModalWidget(), &dialog) << c.name;
    }

    b.boxes.Show("ファイル x は開けません", "Kestomon", MsgButtons::Ok, MsgIcon::Error);

    ASSERT_TRUE(b.seen.ran) << c.name;
    // This maps the expected Owner to the widget the box's parent must be.
    QWidget* const expected = c.owner == Owner::Dialog ? &dialog : c.owner == Owner::Gadget ? gadget.get() : nullptr;
    EXPECT_EQ(b.seen.parent, expected) << c.name;
    EXPECT_EQ(b.seen.onTop, c.onTop) << c.name;
    dialog.hide();
  }
}

// The gadget is destroyed at the end of the inner block, before Show, so the box must get no
// parent and must not stay on top.
TEST(QtMessageBoxes, AGadgetGoneBeforeTheBoxLeavesItWithoutOwner) {
  Boxes b;
  {
    QWidget gadget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    gadget.show();
    b.boxes.SetGadget(&gadget);
  }
  b.boxes.Show("x", "Kestomon", MsgButtons::Ok, MsgIcon::Error);
  EXPECT_EQ(b.seen.parent, nullptr);
  EXPECT_FALSE(b.seen.onTop);
}

// b.answer plays the pressed Qt button, and Show must translate it back: Cancel on OkCancel gives
// MsgAnswer::Cancel. MsgIcon::Error must appear as QMessageBox::Critical.
TEST(QtMessageBoxes, TextButtonsIconAndAnswer) {
  struct Case {
    const char* name;
    MsgButtons buttons;
    MsgIcon icon;
    int pressed;
    QMessageBox::StandardButtons shownButtons;
    QMessageBox::Icon shownIcon;
    MsgAnswer answer;
  } const cases[] = {
      {"error, Ok", MsgButtons::Ok, MsgIcon::Error, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical,
       MsgAnswer::Ok},
      {"question, Ok", MsgButtons::OkCancel, MsgIcon::Question, QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Question, MsgAnswer::Ok},
      {"question, Cancel", MsgButtons::OkCancel, MsgIcon::Question, QMessageBox::Cancel,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question, MsgAnswer::Cancel},
  };
  for (const Case& c : cases) {
    Boxes b;
    b.answer = c.pressed;
    EXPECT_EQ(b.boxes.Show("時刻を修正しますか", "時刻修正", c.buttons, c.icon), c.answer) << c.name;
    EXPECT_EQ(b.seen.text, QString::fromUtf8("時刻を修正しますか")) << c.name;
    EXPECT_EQ(b.seen.title, QString::fromUtf8("時刻修正")) << c.name;
    EXPECT_EQ(b.seen.buttons, c.shownButtons) << c.name;
    EXPECT_EQ(b.seen.icon, c.shownIcon) << c.name;
  }
}

// A notice shows at once and returns: the program goes on while it is open.
// Closing it deletes it, and the boxes take the ones still open with them.
TEST(QtMessageBoxes, ANoticeDoesNotWaitAndGoesWhenClosedOrWithTheBoxes) {
  // Finds the open notices among the application's visible top-level QMessageBoxes, instead of
  // through anything Notify hands back.
  const auto notices = [] {
    QList<QMessageBox*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) open.append(box);
    return open;
  };
  {
    QtMessageBoxes boxes;
    // This run fails the test if called, which proves that Notify never takes the waiting path.
    boxes.run = [](QMessageBox&) -> int {
      ADD_FAILURE() << "a notice never waits for its answer";
      return QMessageBox::Ok;
    };
    boxes.Notify("The mail server said no.", "Kestomon", MsgIcon::Warning);
    boxes.Notify("Another.", "Kestomon", MsgIcon::Warning);
    ASSERT_EQ(notices().size(), 2);
    // The order of top-level widgets is not fixed, so the first notice is picked by its text.
    QMessageBox* first = notices().front()->text() == "The mail server said no." ? notices().front() : notices().back();
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->windowTitle(), "Kestomon");
    EXPECT_EQ(first->icon(), QMessageBox::Warning);
    EXPECT_EQ(first->standardButtons(), QMessageBox::Ok);
    const QPointer<QMessageBox> closed(first);
    first->close();
    // Deletion after close is deferred, and flushing the DeferredDelete events makes the QPointer
    // go null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(notices().size(), 1);
  }
  EXPECT_TRUE(notices().isEmpty()) << "the last one went with the boxes";
}

}  // namespace
}  // namespace kesto
