/*
 * Defines the desktop log category, letting only warnings and above through by default.
 */
#include "desktop/desktop_log.h"

namespace kesto {

Q_LOGGING_CATEGORY(lcDesktop, "kestomon.desktop", QtWarningMsg)

}  // namespace kesto
