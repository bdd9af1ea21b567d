#pragma once
// Whether the texts a window shows can be read: every glyph is in some
// installed font (none is drawn as the empty box of a missing glyph), and
// every text fits the rectangle its widget gives it. For each language the
// interface is shown in, a test opens each page and asks this of it.
#include <QFont>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace kesto::test {

// The visible texts of `root` and its children that cannot be read: labels,
// buttons (push, check, radio), group-box titles, tab-bar tabs, the current
// text of combo boxes, column titles, the entries of item views and menus. One line per
// text, naming the widget, the text and what is wrong. Empty when all fit.
std::vector<std::string> UnreadableTexts(const QWidget& root);

// The characters of `text` that `font` (with the font fallback) has no glyph for.
QString MissingGlyphs(const QString& text, const QFont& font);

// The problems as one message for a test failure.
std::string DescribeProblems(const std::vector<std::string>& problems);

}  // namespace kesto::test
