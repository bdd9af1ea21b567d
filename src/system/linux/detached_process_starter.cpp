/*
 * Starts a command line detached: its first quoted word is the program, the others its arguments.
 */
#include <QProcess>
#include <QStringList>

#include "system/process_starter.h"

namespace kesto {
namespace {

class DetachedProcessStarter final : public ProcessStarter {
 public:
  bool Start(const std::string& commandLine) override {
    QStringList words = QProcess::splitCommand(QString::fromStdString(commandLine));
    // A blank line names no program, so nothing starts.
    if (words.isEmpty()) return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
  }
};

}  // namespace

std::unique_ptr<ProcessStarter> MakeProcessStarter() { return std::make_unique<DetachedProcessStarter>(); }

}  // namespace kesto
