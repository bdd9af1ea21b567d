#pragma once
// The application state the main window owns for the whole run: the live
// settings and the run-time values the refresh cycle and commands share.
#include <cstdint>
#include <string>

#include "gfx/color.h"

namespace kesto {

struct AppState {
  std::int32_t TrayInfo = 0;       // tray choice 0..11
  std::string TraySource;          // the sensor of tray choice 11
  std::int32_t DefragValue = 0;    // MB freed by the "Setting" optimisation
  TColor NumColor = 0;             // pen colour of the tray number
  std::string SNTPServer;          // host given to the SNTP client
  bool AutoSetTime = false;        // set the clock without asking
  bool ChkAutoMem = false;         // optimise when free memory is low
  bool ChkAutoCPU = false;         // ...but not while the CPU is busy
  std::int32_t AutoMem = 0;        // MB of free memory at or below which to optimise
  std::int32_t AutoCPU = 0;        // percent of CPU at or above which not to
  std::int32_t AutoTime = 0;       // minutes between periodic optimisations
  std::int64_t TotalMemoryMB = 0;  // whole MB of physical memory, set at start-up
  std::int32_t MailInterval = 0;   // seconds between mail checks when polling is on
  bool MailNeeded = false;         // the mail count is shown somewhere
  std::int32_t MailCount = -1;     // last mail count; -1 = unknown
  std::string TrayText;            // text last made for the tray number
  std::int32_t TransParency = 0;   // window transparency in percent (0..90)

  // The mail account (the mailbox counter's host, user, password and port).
  std::string MailHost;
  std::string MailUser;
  std::string MailPass;
  std::string MailPort;
};

}  // namespace kesto
