#include "cli/run_job.h"

#include <QApplication>
#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/gadget_command.h"
#include "cli/mail_account.h"
#include "cli/skin_check.h"
#include "cli/skin_render.h"
#include "net/diagnostics.h"
#include "settings/keychain/keychain_password_store.h"
#include "settings/program_paths.h"
#include "settings/settings_file.h"
#include "skinning/skin_loader.h"
#include "text/ui_language.h"

namespace kesto::cli {
namespace {

// The headless platform warns about what it cannot do for a window (masks,
// runtime folders) on every run; a console job's output is its own, so only
// Qt's serious messages pass.
void QuietQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The skin file as the jobs read it: its absolute path with every link
// resolved, so that its pictures are found beside the real file whatever the
// current folder and however the path is written ("skin.xml", "../x/skin.xml",
// a link to the skin). Nothing when it is not a file that can be read: the
// loader would see an empty skin and the jobs would pass it.
std::optional<std::string> ReadableSkinFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  // Only a plain file is opened: a FIFO would not open without a writer.
  if (error || !std::filesystem::is_regular_file(real, error)) return std::nullopt;
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return real.string();
}

int CheckMail(std::ostream& out, std::ostream& err) {
  const std::string settingsPath = SettingsPathFor(ProgramPath());
  // The gadget's own keyring entry, so that a password kept there works here too.
  const std::unique_ptr<PasswordStore> keyring = MakeKeyringPasswordStore();
  const MailAccount account = ReadMailAccount(settingsPath, *keyring);
  if (!account.passwordProblem.empty())
    err << "kestomon: the keyring gave no mail password: " << account.passwordProblem << "\n";
  if (!account.Complete()) {
    err << "kestomon: no mail account in " << settingsPath << " (MailHost, MailUser and MailPass are needed)\n";
    return kExitFailed;
  }
  const Pop3Security security = Pop3SecurityFromText(account.tls);
  const char* defaultPort = security == Pop3Security::Implicit ? "995" : "110";
  out << "Checking " << account.user << " at " << account.host << ":"
      << (account.port.empty() ? defaultPort : account.port) << " (" << Pop3SecurityName(security) << ")\n";
  return RunMailDiagnostic(account.host, account.port, account.user, account.pass, security, out);
}

int RenderSkinFile(const CommandLine& line, const std::string& skinFile, const SkinValueList& values,
                   std::ostream& err) {
  RenderResult result;
  try {
    result = RenderSkin(skinFile, values, line.steps);
  } catch (const std::exception& error) {
    err << line.skinPath << ": " << error.what() << "\n";
    return kExitFailed;
  }
  if (!result.picture.save(QString::fromStdString(line.outPath), "PNG")) {
    err << "kestomon: "
        << QCoreApplication::translate("kesto::ProfileFile", "%1 cannot be written")
               .arg(QString::fromStdString(line.outPath))
               .toStdString()
        << "\n";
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
  // The application objects get the program's name only: a job's own
  // arguments (a skin named "-platform") are not Qt's to read.
  char programName[] = "kestomon";
  char* appArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
  int appArgc = 1;
  switch (line.mode) {
    case Mode::Help: out << HelpText(); return kExitOk;
    case Mode::Version: out << kVersionText << "\n"; return kExitOk;
    case Mode::Sntp: {
      QCoreApplication app(appArgc, appArgv);
      return RunSntpDiagnostic(line.host, line.port, out);
    }
    case Mode::CheckMail: {
      QCoreApplication app(appArgc, appArgv);
      return CheckMail(out, err);
    }
    case Mode::CheckSkin:
    case Mode::RenderSkin: {
      SkinValueList values;
      try {
        if (line.mode == Mode::RenderSkin) values = ParseSkinValues(line.values);
      } catch (const EValueList& error) {
        err << "kestomon: --values: " << error.what() << "\n";
        return kExitUsage;
      }
      // Skins are read and drawn without a desktop, so the jobs run from a
      // console, a build script or a package check alike.
      const std::optional<std::string> skinFile = ReadableSkinFile(line.skinPath);
      if (!skinFile) {
        // As a problem of the check, or why no picture was written.
        // Said before the application object exists.
        const std::string cannotOpen = UiText("kesto::SkinFile", "The file %1 cannot be opened")
                                           .arg(QString::fromStdString(line.skinPath))
                                           .toStdString();
        if (line.mode == Mode::CheckSkin)
          out << line.skinPath << ": " << cannotOpen << "\n";
        else
          err << "kestomon: " << cannotOpen << "\n";
        return kExitFailed;
      }
      qputenv("QT_QPA_PLATFORM", "offscreen");
      qInstallMessageHandler(QuietQtWarnings);
      QApplication app(appArgc, appArgv);
      return line.mode == Mode::CheckSkin ? PrintSkinCheck(line.skinPath, *skinFile, out)
                                          : RenderSkinFile(line, *skinFile, values, err);
    }
    case Mode::GadgetCommand: {
      const SingleInstance lock;  // asked about, never taken
      return RunGadgetCommand(lock, line.command, err);
    }
    case Mode::Error: err << "kestomon: " << line.error << "\n" << UsageHint() << "\n"; return kExitUsage;
    case Mode::Gadget: break;
  }
  return kExitUsage;
}

}  // namespace kesto::cli
