// A minimal Qt 6 gadget, a peer of the comparison: a small window that wakes
// once a second, reads /proc/stat, /proc/meminfo and /proc/net/dev from files
// it keeps open, and repaints a small picture through Qt's widget painting.
// compare-peers.sh runs it beside Kestomon and conky with Qt's defaults, so
// that what Qt itself costs on the machine of the day is known.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace {

class Gadget : public QWidget {
 public:
  Gadget() {
    setGeometry(700, 100, 237, 181);  // beside the others, over none of them
    for (std::size_t i = 0; i < kPaths.size(); ++i) files_[i] = ::open(kPaths[i], O_RDONLY | O_CLOEXEC);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(1000);
  }
  ~Gadget() override {
    for (const int fd : files_)
      if (fd >= 0) ::close(fd);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(kPlace.topLeft(), picture_);
  }

 private:
  static constexpr std::array<const char*, 3> kPaths{"/proc/stat", "/proc/meminfo", "/proc/net/dev"};
  static constexpr QRect kPlace{10, 10, 50, 20};

  void Tick() {
    std::array<char, 16384> buffer;
    for (const int fd : files_) {
      if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) continue;
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
    }
    picture_.fill(QColor::fromHsv(int(++ticks_ * 7 % 360), 200, 200));
    update(kPlace);
  }

  std::array<int, kPaths.size()> files_{};
  QImage picture_{kPlace.size(), QImage::Format_RGB32};
  QTimer timer_;
  unsigned ticks_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  Gadget gadget;
  gadget.show();
  return QApplication::exec();
}
