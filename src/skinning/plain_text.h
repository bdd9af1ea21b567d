#pragma once
// Skin texts shown as they are written. Qt takes any text that looks like
// HTML (Qt::mightBeRichText) for rich text, and rich text loads pictures:
// a skin's tooltip `<img src="../../dev/fifo">` would open that file, and
// hang the program on a FIFO.
#include <QString>

#include <string>

namespace kesto {

// A tooltip that shows `text` literally: as it is when Qt takes it for plain
// text (so every tooltip of the shipped skins stays the same), else as HTML
// that says exactly that text.
QString PlainToolTip(const std::string& text);

}  // namespace kesto
