#pragma once
// A skin's window drawn into a picture without a desktop, for skin authors
// and for comparing a skin's look between versions: the skin is loaded, given
// fixed values for a number of refreshes, and the window is captured with
// everything outside its shape fully transparent.
#include <QImage>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "skinning/data_source.h"

namespace kesto::cli {

// A value list that cannot be read; the message says which entry and why.
class EValueList : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The values a skin is drawn with: the classic figures, and the sensors by
// name. A sensor not given is one the machine lacks.
struct SkinValueList {
  TSkinValues classic;
  std::vector<std::pair<SensorName, double>> sensors;
};

// Reads "cpu=42,mem_free=1234.5,temp=55,disk_used:/=40,..." (the skin's data
// words; memory in MB, speeds in KiB per second, each sensor in its unit, the
// rest in percent or messages). Classic values not given are 0. Throws
// EValueList.
SkinValueList ParseSkinValues(const std::string& list);

struct RenderResult {
  QImage picture;            // ARGB32; alpha 0 outside the window's shape
  std::string meterProblem;  // a meter that could not be drawn, if any
};

// Loads the skin (throws ESkinError as the gadget would) and refreshes its
// widgets `steps` times with `values`. A QApplication must exist.
RenderResult RenderSkin(const std::string& path, const SkinValueList& values, int steps);

}  // namespace kesto::cli
