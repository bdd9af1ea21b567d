#include "cli/run_job.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

#include "cli/mail_account.h"
#include "cli/skin_check.h"
#include "cli/skin_render.h"
#include "net/diagnostics.h"
#include "settings/program_paths.h"
#include "settings/settings_file.h"
#include "skinning/skin_loader.h"

namespace kesto::cli {
namespace {

// The headless platform warns about what it cannot do for a window (masks,
// runtime folders) on every run; a console job's output is its own, so only
// Qt's serious messages pass.
void QuietQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

int CheckMail(std::ostream& out, std::ostream& err) {
  const std::string settingsPath = SettingsPathFor(ProgramPath());
  const MailAccount account = ReadMailAccount(settingsPath);
  if (!account.Complete()) {
    err << "kestomon: no mail account in " << settingsPath << " (MailHost, MailUser and MailPass are needed)\n";
    return kExitFailed;
  }
  out << "Checking " << account.user << " at " << account.host << ":" << (account.port.empty() ? "110" : account.port)
      << "\n";
  return RunMailDiagnostic(account.host, account.port, account.user, account.pass, out);
}

int RenderSkinFile(const CommandLine& line, const TSkinValues& values, std::ostream& err) {
  RenderResult result;
  try {
    result = RenderSkin(line.skinPath, values, line.steps);
  } catch (const std::exception& error) {
    err << line.skinPath << ": " << error.what() << "\n";
    return kExitFailed;
  }
  if (!result.picture.save(QString::fromStdString(line.outPath), "PNG")) {
    err << "kestomon: " << line.outPath << " に書き込めません\n";
    return kExitFailed;
  }
  if (!result.meterProblem.empty()) {
    err << line.skinPath << ": a meter could not be drawn: " << result.meterProblem << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int RunJob(const CommandLine& line, int& argc, char** argv, std::ostream& out, std::ostream& err) {
  switch (line.mode) {
    case Mode::Help: out << HelpText(); return kExitOk;
    case Mode::Version: out << kVersionText << "\n"; return kExitOk;
    case Mode::Sntp: {
      QCoreApplication app(argc, argv);
      return RunSntpDiagnostic(line.host, line.port, out);
    }
    case Mode::CheckMail: {
      QCoreApplication app(argc, argv);
      return CheckMail(out, err);
    }
    case Mode::CheckSkin:
    case Mode::RenderSkin: {
      TSkinValues values;
      try {
        if (line.mode == Mode::RenderSkin) values = ParseSkinValues(line.values);
      } catch (const EValueList& error) {
        err << "kestomon: --values: " << error.what() << "\n";
        return kExitUsage;
      }
      // Skins are read and drawn without a desktop, so the jobs run from a
      // console, a build script or a package check alike.
      qputenv("QT_QPA_PLATFORM", "offscreen");
      qInstallMessageHandler(QuietQtWarnings);
      QApplication app(argc, argv);
      return line.mode == Mode::CheckSkin ? PrintSkinCheck(line.skinPath, out) : RenderSkinFile(line, values, err);
    }
    case Mode::Error: err << "kestomon: " << line.error << "\n" << UsageHint() << "\n"; return kExitUsage;
    case Mode::Gadget: break;
  }
  return kExitUsage;
}

}  // namespace kesto::cli
