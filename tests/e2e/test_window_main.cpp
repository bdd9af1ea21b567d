// A plain window of one colour for the Wayland desktop tests: something for
// the gadget to lie above or beneath, and to catch the clicks that go
// through the gadget's cut-out corners. Prints "ready" once shown and
// "click X Y" (in the window) for each button press.
//   kesto_test_window RRGGBB
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

class ColourWindow : public QWidget {
 public:
  explicit ColourWindow(QColor colour) : colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }
  void showEvent(QShowEvent*) override {
    std::printf("ready\n");
    std::fflush(stdout);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    std::printf("click %d %d\n", at.x(), at.y());
    std::fflush(stdout);
  }

 private:
  QColor colour_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ColourWindow window(QColor(QString("#") + (argc > 1 ? argv[1] : "00ff00")));
  window.resize(300, 200);
  window.show();
  return QApplication::exec();
}
