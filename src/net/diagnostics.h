#pragma once
// Command-line checks of the two network clients, for use from main(): each
// runs one query in its own event loop, prints the outcome to `out` and
// returns a process exit code (0 on success). A QCoreApplication (or
// QApplication) must exist. The SNTP check never sets the clock.
#include <ostream>
#include <string>

#include "net/pop3_dialogue.h"

namespace kesto {

inline constexpr int kSntpDiagnosticTimeOut = 5;  // seconds, as the main window
inline constexpr int kMailDiagnosticTimeOut = 8;

int RunSntpDiagnostic(const std::string& host, const std::string& port, std::ostream& out);
int RunMailDiagnostic(const std::string& host, const std::string& port, const std::string& user,
                      const std::string& pass, Pop3Security security, std::ostream& out);

// A local date-time as "YYYY-MM-DD hh:mm:ss.zzz".
std::string FormatDateTime(double dateTime);

}  // namespace kesto
