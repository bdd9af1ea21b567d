#include "skinning/meter_image.h"

namespace kesto {

TMeterImage::TMeterImage(QWidget* parent) : TPictureControl(parent) {
  // Hidden until its first successful draw.
  hide();
  SetTransparent(true);
}

}  // namespace kesto
