#pragma once
// Window-manager hints that Qt does not set for us: leaving a window out of
// the taskbar and the pager. Without X these do nothing.
#include <QWindow>

namespace kesto::x11 {

// For a window that is not mapped: adds (or removes) SKIP_TASKBAR and
// SKIP_PAGER in its own _NET_WM_STATE, which the manager reads at map time.
void SetSkipTaskbarProperty(WId window, bool skip);
// For a mapped window: asks the manager through the root window.
void RequestSkipTaskbar(WId window, bool skip);

}  // namespace kesto::x11
