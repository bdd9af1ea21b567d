// Writes the program's icon as PNG files in the hicolor theme's layout:
// <out>/<size>x<size>/apps/kestomon.png for every size the desktop asks for.
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "core/app_icon.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestomon-icongen OUTPUT-FOLDER\n");
    return 2;
  }
  // Drawing needs no desktop.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString("%1/%2x%2/apps").arg(root).arg(size);
    if (!QDir().mkpath(folder) || !kesto::ApplicationIconImage(size).save(folder + "/kestomon.png", "PNG")) {
      std::fprintf(stderr, "kestomon-icongen: cannot write %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
