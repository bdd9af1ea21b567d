#pragma once
// What the hot-key page says about the way the keys are owned: a short
// line under the boxes, and the details for its tooltip.
#include <QString>

#include "dialogs/set_form_host.h"

namespace kesto {

struct HotKeyServiceText {
  QString line;
  QString details;
};

HotKeyServiceText DescribeHotKeyService(SetFormHost::HotKeyService service);

}  // namespace kesto
