/*
 * Tests which picture the button shows as the pointer enters, presses and leaves, that its action
 * string reaches OnAction unchanged, and that real mouse clicks reach it. The fixture parents the
 * button to a window, so Qt deletes it with the window. Every action handed over is recorded in
 * order.
 */
#include "skinning/btn_image.h"

#include <gtest/gtest.h>
#include <QTest>

#include "gfx/raster.h"

namespace kesto {
namespace {

struct ButtonFixture : ::testing::Test {
  QWidget window;
  TBtnImage* button = new TBtnImage(&window);
  std::vector<std::string> actions;
  const QImage up = gfx::NewBitmap(4, 4, clRed);
  const QImage over = gfx::NewBitmap(4, 4, clLime);
  const QImage down = gfx::NewBitmap(4, 4, clBlue);

  // Each picture is a single colour, so the pixel at 0,0 tells which one is showing. The action
  // text holds a space and capitals so that its exact hand-over can be checked.
  void Make(bool withOver, bool withDown) {
    button->UpPicture = up;
    if (withOver) button->OverPicture = over;
    if (withDown) button->DownPicture = down;
    button->Action = "C:/Tools/My App.exe";
    button->OnAction = [this](TBtnImage&, const std::string& action) { actions.push_back(action); };
    button->setGeometry(2, 2, 4, 4);
    button->ShowUp();
    window.resize(10, 10);
    window.show();
  }
  // A null picture reads as clNone, so a button that shows nothing can be told apart from one that
  // shows a colour.
  TColor Looks() const { return button->Picture().isNull() ? clNone : gfx::PixelAt(button->Picture(), 0, 0); }
};

TEST_F(ButtonFixture, PicturesFollowPointerAndLeftButton) {
  Make(true, true);
  EXPECT_EQ(Looks(), clRed);
  button->PointerEntered();
  EXPECT_EQ(Looks(), clLime);
  button->MouseDown(Qt::LeftButton);
  EXPECT_EQ(Looks(), clBlue);
  button->MouseUp(Qt::LeftButton);
  EXPECT_EQ(Looks(), clLime);
  button->PointerLeft();
  EXPECT_EQ(Looks(), clRed);
  EXPECT_EQ(actions, (std::vector<std::string>{"C:/Tools/My App.exe"})) << "handed over with its case";
}

// The right button runs the action but never shows the down picture.
TEST_F(ButtonFixture, RightButtonRunsTheActionWithoutChangingThePicture) {
  Make(true, true);
  button->MouseDown(Qt::RightButton);
  EXPECT_EQ(Looks(), clRed);
  button->MouseUp(Qt::RightButton);
  EXPECT_EQ(Looks(), clRed);
  EXPECT_EQ(actions.size(), 1u);
}

// Without over or down pictures, the up picture is shown in their place. Once the up picture is
// cleared too, nothing is shown.
TEST_F(ButtonFixture, MissingPicturesFallBack) {
  Make(false, false);
  button->PointerEntered();
  EXPECT_EQ(Looks(), clRed);
  button->MouseDown(Qt::LeftButton);
  EXPECT_EQ(Looks(), clRed);
  button->MouseUp(Qt::LeftButton);
  EXPECT_EQ(Looks(), clRed) << "no over picture: the up picture";
  button->UpPicture = QImage();
  button->PointerLeft();
  EXPECT_EQ(Looks(), clNone);
}

TEST_F(ButtonFixture, RealClicksReachTheButton) {
  Make(true, true);
  // Left and middle clicks both run the action, once each.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
  QTest::mouseClick(button, Qt::MiddleButton, {}, QPoint(1, 1));
  EXPECT_EQ(actions.size(), 2u);
}

}  // namespace
}  // namespace kesto
