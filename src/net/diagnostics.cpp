/*
 * Runs one SNTP query or one POP3 check synchronously for the command line by wiring the client's
 * callbacks to a local QEventLoop. It prints the server time and clock error, or the message
 * count, or the failure sentence. The outcome becomes an exit code that starts at 1 and becomes 0
 * only on success.
 */
#include "net/diagnostics.h"

#include <QEventLoop>
#include <cstdio>

#include "net/date_time.h"
#include "net/job_failure.h"
#include "net/mail_chk.h"
#include "net/sntp_cli.h"

namespace kesto {
std::string FormatDateTime(double dateTime) {
  const TimeFields f = DecodeDateTime(dateTime);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.year, f.month, f.day, f.hour, f.minute,
                f.second, f.millisecond);
  return text;
}

int RunSntpDiagnostic(const std::string& host, const std::string& port, std::ostream& out) {
  QEventLoop loop;
  TSntpCli client;
  client.SetHost(host);
  client.SetPort(port.empty() ? "123" : port);
  client.SetTimeOut(kSntpDiagnosticTimeOut);
  int result = 1;
  // A callback may fire from inside GetNtp before the loop runs; a quit issued then would not stop
  // a later exec(), so the flag skips the loop instead.
  bool done = false;
  const auto finish = [&] {
    done = true;
    loop.quit();
  };
  client.OnGetNtp = [&](TSntpCli*, double serverTime, double clockError) {
    char error[64];
    std::snprintf(error, sizeof error, "%+.6f", clockError);
    out << "Server time: " << FormatDateTime(serverTime) << "\n"
        << "Clock error: " << error << " s\n";
    result = 0;
    finish();
  };
  // A time-out and an error alike leave the reason in LastFailure.
  const auto failed = [&](TSntpCli* sender) {
    if (sender->LastFailure()) out << "Error: " << FailureSentence(*sender->LastFailure()) << "\n";
    finish();
  };
  client.OnError = failed;
  client.OnTimeOut = failed;
  client.GetNtp();
  if (!done) loop.exec();
  return result;
}

int RunMailDiagnostic(const std::string& host, const std::string& port, const std::string& user,
                      const std::string& pass, Pop3Security security, std::ostream& out) {
  QEventLoop loop;
  TMailChk checker;
  checker.SetHost(host);
  // With no port given, implicit TLS uses 995 and every other mode uses 110.
  checker.SetPort(port.empty() ? (security == Pop3Security::Implicit ? "995" : "110") : port);
  checker.SetUser(user);
  checker.SetPass(pass);
  checker.SetSecurity(security);
  checker.SetTimeOut(kMailDiagnosticTimeOut);
  int result = 1;
  bool told = false;
  checker.OnGetMail = [&](TMailChk*, int count) {
    out << "Messages: " << count << "\n";
    result = 0;
    told = true;
  };
  const auto failed = [&](TMailChk* sender) {
    if (sender->LastFailure()) out << "Error: " << FailureSentence(*sender->LastFailure()) << "\n";
    // Set back to 1 so that a failure reported after a count still ends as a failure.
    result = 1;
    told = true;
  };
  checker.OnError = failed;
  checker.OnTimeOut = failed;
  // The last event of every check, success or not; a time-out or an error
  // may follow it from the same call, so leave the loop only afterwards.
  checker.OnDisconnected = [&](TMailChk*) {
    // A queued quit runs only after the current call chain returns. One posted from inside
    // CheckMail waits until exec() starts, so no flag is needed here.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  };
  checker.CheckMail();
  loop.exec();
  // A check that ends quietly (the connection refused) still says why.
  if (!told) {
    if (checker.LastFailure())
      out << "Error: " << FailureSentence(*checker.LastFailure()) << "\n";
    else
      out << "Error: the check ended without a count\n";
  }
  return result;
}

}  // namespace kesto
