/*
 * Drives the kesto_virtual_pointer helper through its stdin and stdout: each method writes one
 * command line and succeeds only when the helper answers "ok". No command is sent until the helper
 * has printed "ready".
 */
#include "e2e/virtual_pointer.h"

#include <QThread>

namespace kesto::test {
namespace {

bool ReadLine(QProcess& process, const QByteArray& expected) {
  // Waits in 5 s slices until a whole line is buffered; a helper that stays silent that long makes
  // this false.
  while (!process.canReadLine())
    if (!process.waitForReadyRead(5000)) return false;
  return process.readLine().trimmed() == expected;
}

}  // namespace

VirtualPointer::VirtualPointer(const WaylandDesktop& desktop, QSize desktopSize) {
  process_.setProcessEnvironment(desktop.Environment());
  WaylandDesktop::StartAsUser(process_, KESTO_BIN_DIR "/kesto_virtual_pointer",
                              {QString::number(desktopSize.width()), QString::number(desktopSize.height())});
  ready_ = process_.waitForStarted(5000) && ReadLine(process_, "ready");
}

VirtualPointer::~VirtualPointer() {
  // Closing stdin ends the helper's read loop so it can exit by itself; it is killed only if that
  // takes over 3 s.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(3000)) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

bool VirtualPointer::Do(const QString& command) {
  if (!ready_) return false;
  process_.write((command + "\n").toUtf8());
  return process_.waitForBytesWritten(5000) && ReadLine(process_, "ok");
}

bool VirtualPointer::MoveTo(QPoint at) { return Do(QString("abs %1 %2").arg(at.x()).arg(at.y())); }
bool VirtualPointer::Press(int button) { return Do(QString("press %1").arg(button)); }
bool VirtualPointer::Release(int button) { return Do(QString("release %1").arg(button)); }
bool VirtualPointer::Click(int button) { return Press(button) && Release(button); }
bool VirtualPointer::DoubleClick(int button) { return Do(QString("double %1").arg(button)); }

bool VirtualPointer::Drag(QPoint from, QPoint to, int steps) {
  if (!MoveTo(from) || !Press()) return false;
  for (int i = 1; i <= steps; ++i) {
    // A hand's pace: the program sees each step as one move.
    QThread::msleep(20);
    // From (100,100) to (200,150) in 10 steps, step 5 lands on (150,125); the last step lands
    // exactly on `to`.
    if (!MoveTo(from + (to - from) * i / steps)) return false;
  }
  QThread::msleep(50);
  return Release();
}

}  // namespace kesto::test
