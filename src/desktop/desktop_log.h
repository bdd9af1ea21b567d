#pragma once
// The desktop services' log: which backend was chosen and why a desktop
// service could not be reached. Quiet unless asked for, e.g.
//   QT_LOGGING_RULES=kestomon.desktop.info=true
#include <QLoggingCategory>

namespace kesto {
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
}
