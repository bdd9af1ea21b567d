// A small window that uses every desktop component, driven by line
// commands on stdin and reporting what happens as lines on stdout, so the
// end-to-end tests can work it with xdotool and read the results.
//
//   top 0|1        always on top            -> "top done"
//   snap 0|1       snapping while dragging   -> "snap done"
//   add ID HEX     AddHotKey                 -> "add ID 0|1"
//   remove ID      RemoveHotKey              -> "remove ID 0|1"
//   pos            window position           -> "pos X Y"
//   picture RRGGBB a 10 x 10 square of that colour as the tray picture,
//                  drawn into the picture the tray handed back -> "picture done"
//   quit
// Events: "ready WINID", "before 0|1", "after 0|1", "click visible=0|1",
// "hotkey ID active=0|1".
#include <QApplication>
#include <QImage>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "desktop/cool_tray_icon.h"
#include "desktop/hook_hot_key.h"
#include "desktop/icon_hide.h"
#include "desktop/screen_docker.h"
#include "desktop/top_most_window.h"
#include "desktop/tray_icon_image.h"
#include "desktop/window_drag.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  using namespace kesto;

  QWidget window;
  window.setWindowTitle("KestoProbe");
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.setStyleSheet("background: rgb(0,160,0)");
  window.resize(160, 100);
  window.move(300, 300);

  TIconHide iconHide(&window);
  TTopMostWindow topMost(&window);
  topMost.OnBeforeChange = [](TTopMostWindow* s) { Say("before " + std::to_string(s->AlwaysOnTop())); };
  topMost.OnAfterChange = [](TTopMostWindow* s) { Say("after " + std::to_string(s->AlwaysOnTop())); };
  TScreenDocker docker(&window);
  docker.Active = false;
  TWindowDrag drag(&window);
  drag.Watch(&window);

  THookHotKey hotKey(&window);
  hotKey.OnHotKey = [&](THookHotKey*, int id) {
    QApplication::processEvents();
    Say("hotkey " + std::to_string(id) + " active=" + std::to_string(window.isActiveWindow()));
  };

  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 255));
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) picture.setPixel(x, y, qRgb(220, 0, 0));
  QIcon icon;
  IconFromBitmap(picture, icon, clFuchsia);
  TCoolTrayIcon tray(&window);
  tray.SetIcon(icon);
  tray.SetHint("KestoProbe tray");
  tray.OnClick = [&](TCoolTrayIcon*) {
    window.setVisible(!window.isVisible());
    Say("click visible=" + std::to_string(window.isVisible()));
  };
  tray.SetIconVisible(true);
  if (tray.Startup()) window.show();

  QImage trayPicture;  // the tray's previous picture, drawn into again
  const auto showSquare = [&](QRgb colour) {
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(qRgb(255, 0, 255));
    for (int y = 3; y < 13; ++y)
      for (int x = 3; x < 13; ++x) bitmap.setPixel(x, y, colour);
    TrayImageFromBitmap(bitmap, clFuchsia, trayPicture);
    tray.TakePicture(trayPicture);
  };

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[512];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      app.quit();
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::istringstream line(pending.substr(0, end));
      pending.erase(0, end + 1);
      std::string command;
      line >> command;
      if (command == "top") {
        int on = 0;
        line >> on;
        topMost.SetAlwaysOnTop(on != 0);
        Say("top done");
      } else if (command == "snap") {
        int on = 0;
        line >> on;
        docker.Active = on != 0;
        Say("snap done");
      } else if (command == "add") {
        int id = 0;
        unsigned combination = 0;
        line >> id >> std::hex >> combination;
        Say("add " + std::to_string(id) + " " +
            std::to_string(hotKey.AddHotKey(id, static_cast<std::uint16_t>(combination))));
      } else if (command == "remove") {
        int id = 0;
        line >> id;
        Say("remove " + std::to_string(id) + " " + std::to_string(hotKey.RemoveHotKey(id)));
      } else if (command == "pos") {
        const QPoint at = window.frameGeometry().topLeft();
        Say("pos " + std::to_string(at.x()) + " " + std::to_string(at.y()));
      } else if (command == "picture") {
        unsigned colour = 0;
        line >> std::hex >> colour;
        showSquare(colour | 0xFF000000u);
        Say("picture done");
      } else if (command == "quit") {
        app.quit();
      }
    }
  });
  Say("ready " + std::to_string(window.winId()));
  return app.exec();
}
