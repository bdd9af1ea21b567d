#pragma once
// The desktop backends' log: which backend was chosen and why a desktop
// service refused. Quiet below warnings unless QT_LOGGING_RULES asks, e.g.
// "kestomon.desktop.info=true".
#include <QLoggingCategory>

namespace kesto {

Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

}  // namespace kesto
