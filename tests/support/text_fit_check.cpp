/*
 * Walks a widget tree and, for each visible widget of a known kind, works out the rectangle that
 * the widget or its style gives its text. It then measures the text against that rectangle with
 * font metrics and checks that every character has a real glyph. UnreadableTexts feeds the root
 * and its children to one Checker, whose Widget method picks a routine for each kind. These
 * routines narrow the room by margins, indents, icons and sort marks, then mostly call Line or
 * Glyphs, which record problems through Add. MissingGlyphs lays out the whole text once, and only
 * when something is missing does it test each character alone.
 */
#include "support/text_fit_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <functional>

namespace kesto::test {
namespace {

// Text drawn a pixel past its rectangle still reads; more is cut off.
constexpr int kSlack = 1;

// Lays the text out with Qt's shaping and font fallback, so a glyph index of 0 in any run means
// that no font could draw some character.
bool HasMissingGlyph(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  // The loop ends when createLine returns an invalid line, that is, once the whole text has been
  // placed.
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(1e6);  // one line: wrapping is not what is asked here
  }
  layout.endLayout();
  // Glyph 0 is the font's .notdef: neither the font nor its fallbacks could
  // draw the character, and the user sees an empty box.
  for (const QGlyphRun& run : layout.glyphRuns())
    if (run.glyphIndexes().contains(0)) return true;
  return false;
}

// The text as the user sees it: "&File" shows as "File".
QString WithoutMnemonic(QString text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A '&' is dropped and the character after it is kept, so "&&x" shows as "&x". A trailing '&'
    // has nothing after it and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

QString Describe(const QWidget& widget) {
  // Names the widget by its object name, or by its class name when it has none, and prefixes only
  // the nearest named ancestor, e.g. "page > QLabel".
  QString path = widget.objectName().isEmpty() ? widget.metaObject()->className() : widget.objectName();
  for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (!parent->objectName().isEmpty()) return parent->objectName() + " > " + path;
  return path;
}

class Checker {
 public:
  void Glyphs(const QWidget& widget, const QString& text, const QFont& font) {
    // The problem names only the characters that have no glyph, not the whole text.
    const QString missing = MissingGlyphs(text, font);
    if (!missing.isEmpty()) Add(widget, text, QString("no glyph for \"%1\" (drawn as boxes)").arg(missing));
  }

  // One line of text in `room` (what the widget or its style gives the text).
  void Line(const QWidget& widget, const QString& text, const QFont& font, const QRect& room) {
    Glyphs(widget, text, font);
    const QFontMetrics metrics(font);
    // Each line of a multi-line text must fit the width on its own. The height is the line height
    // times the number of lines, so two newlines need 3 × metrics.height().
    for (const QString& line : text.split('\n')) {
      const int width = metrics.horizontalAdvance(line);
      if (width > room.width() + kSlack)
        Add(widget, text, QString("needs %1 px wide, has %2").arg(width).arg(room.width()));
    }
    const int height = metrics.height() * int(text.count('\n') + 1);
    if (height > room.height() + kSlack)
      Add(widget, text, QString("needs %1 px high, has %2").arg(height).arg(room.height()));
    // The room, widened by kSlack on every side, must lie inside the widget. A style rectangle
    // that pokes out of the widget is therefore reported even when the text fits it.
    if (!widget.rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(room))
      Add(widget, text, "its text area leaves the widget");
  }

  void Label(const QLabel& label) {
    QString text = label.text();
    if (text.isEmpty()) return;
    // Rich text is measured as its plain text, since the tags are not drawn. AutoText counts as
    // rich only when Qt::mightBeRichText says so.
    if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
      text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // Only a label with a buddy turns '&' into a mnemonic, so only then is it stripped.
    if (label.buddy() != nullptr) text = WithoutMnemonic(text);
    // The margin is kept on every side, the indent on the side the text is aligned to.
    const int margin = label.margin();
    QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    // A negative indent is counted as no indent.
    const int indent = std::max(label.indent(), 0);
    // Right-aligned text loses the indent on the right, centred text loses none, and any other
    // alignment loses it on the left.
    if (label.alignment() & Qt::AlignRight)
      room.setRight(room.right() - indent);
    else if (!(label.alignment() & Qt::AlignHCenter))
      room.setLeft(room.left() + indent);
    // Without word wrap the text goes through Line, one line per newline. With word wrap, the
    // text's wrapped bounding box must fit the room instead.
    if (!label.wordWrap()) return Line(label, text, label.font(), room);
    Glyphs(label, text, label.font());
    // boundingRect with TextWordWrap breaks at spaces within the room's width. A result wider than
    // the room therefore means one unbreakable word is too wide.
    const QRect needed = QFontMetrics(label.font()).boundingRect(room, Qt::TextWordWrap | label.alignment(), text);
    if (needed.height() > room.height() + kSlack)
      Add(label, text, QString("wrapped, needs %1 px high, has %2").arg(needed.height()).arg(room.height()));
    if (needed.width() > room.width() + kSlack)
      Add(label, text, QString("a word needs %1 px wide, has %2").arg(needed.width()).arg(room.width()));
  }

  void Button(const QAbstractButton& button) {
    // The emptiness test uses the shown text. The style option gets the raw text with its '&', as
    // the style itself draws it.
    const QString text = WithoutMnemonic(button.text());
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents;
    // Check boxes and radio buttons get the style's contents rectangle beside the indicator. Push
    // buttons get theirs with the default and flat features set as the button has them. Any other
    // button falls back to its contentsRect.
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
      contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
      contents = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
      contents = QStyle::SE_PushButtonContents;
      if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
      if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
    } else {
      return Line(button, text, button.font(), button.contentsRect());
    }
    QRect room = button.style()->subElementRect(contents, &option, &button);
    // The icon plus a 4 px gap is taken from the left of the room, as is also done for tabs, combo
    // boxes and item cells.
    if (!button.icon().isNull()) room.setLeft(room.left() + button.iconSize().width() + 4);
    Line(button, text, button.font(), room);
  }

  void GroupBox(const QGroupBox& box) {
    if (box.title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // A checkable box adds the check-box sub-control, so the style places the label with it in
    // mind.
    if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
    const QRect room = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    Line(box, WithoutMnemonic(box.title()), box.font(), room);
  }

  void TabBar(const QTabBar& bar) {
    const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int i = 0; i < bar.count(); ++i) {
      if (!bar.isTabVisible(i)) continue;
      // Half the style's horizontal tab space comes off each side of the tab, so a space of 12
      // leaves the text the tab's width less 12.
      QRect room = bar.tabRect(i).adjusted(space / 2, 0, -space / 2, 0);
      if (!bar.tabIcon(i).isNull()) room.setLeft(room.left() + bar.iconSize().width() + 4);
      // A tab outside the bar is reported on its own, and its text is still checked against the
      // tab.
      if (!bar.rect().contains(bar.tabRect(i))) Add(bar, bar.tabText(i), "the tab is outside the bar");
      Line(bar, WithoutMnemonic(bar.tabText(i)), bar.font(), room);
    }
  }

  void ComboBox(const QComboBox& combo) {
    // Editable combo boxes and empty current texts are skipped. For the rest, the style's
    // edit-field rectangle is the room, with editable forced to false to match.
    if (combo.isEditable() || combo.currentText().isEmpty()) return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.currentText = combo.currentText();
    option.frame = combo.hasFrame();
    option.editable = false;
    QRect room = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    if (!combo.itemIcon(combo.currentIndex()).isNull()) room.setLeft(room.left() + combo.iconSize().width() + 4);
    Line(combo, combo.currentText(), combo.font(), room);
  }

  // Entries of lists and trees: the text and the room of its cell, less the
  // margin the style keeps on each side.
  void ItemView(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) return;
    // The style's focus-frame margin plus one pixel is taken off each side of a cell.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    // visit is a std::function so that the lambda can call itself. Each row's children are visited
    // under column 0 of that row.
    const std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
      for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
          const QModelIndex index = model->index(row, column, parent);
          const QRect cell = view.visualRect(index);
          const QString text = index.data(Qt::DisplayRole).toString();
          // Cells with no area or no text, and cells outside the viewport, are skipped, so only
          // what is scrolled into view is checked.
          if (cell.isEmpty() || text.isEmpty() || !view.viewport()->rect().intersects(cell)) continue;
          QFont font = view.font();
          // An item's own FontRole font replaces the view's font.
          if (const QVariant own = index.data(Qt::FontRole); own.isValid()) font = own.value<QFont>();
          QRect room = cell.adjusted(margin, 0, -margin, 0);
          if (!index.data(Qt::DecorationRole).isNull()) room.setLeft(room.left() + view.iconSize().width() + 4);
          Glyphs(view, text, font);
          const int width = QFontMetrics(font).horizontalAdvance(text);
          if (width > room.width() + kSlack)
            Add(view, text, QString("needs %1 px wide, has %2").arg(width).arg(room.width()));
          // A cell whose right edge passes the viewport's width is reported even when its text
          // fits the cell.
          if (cell.right() > view.viewport()->width() + kSlack)
            Add(view, text, "its cell runs past the view's right edge");
        }
        visit(model->index(row, 0, parent));
      }
    };
    visit(QModelIndex());
  }

  // Column titles: the section, less the style's margins and the sort mark.
  void Header(const QHeaderView& header) {
    const QAbstractItemModel* model = header.model();
    if (model == nullptr) return;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int mark = header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
    const int count = header.orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int section = 0; section < count; ++section) {
      if (header.isSectionHidden(section)) continue;
      const QString text = model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      // The room is the section's size less a margin on each side. The sorted section also loses
      // the mark plus one more margin: with size 100, margin 4 and mark 16, that leaves 100 − 8 −
      // 20 = 72.
      int room = header.sectionSize(section) - 2 * margin;
      if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section) room -= mark + margin;
      Glyphs(header, text, header.font());
      const int width = QFontMetrics(header.font()).horizontalAdvance(text);
      // Only horizontal headers are checked for width; vertical sections get the glyph check
      // alone.
      if (header.orientation() == Qt::Horizontal && width > room + kSlack)
        Add(header, text, QString("needs %1 px wide, the column has %2").arg(width).arg(room));
    }
  }

  // A menu sizes itself to its entries; what can go wrong is the glyphs,
  // and an entry wider than the screen lets it have.
  void Menu(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
      if (!action->isVisible() || action->isSeparator() || action->text().isEmpty()) continue;
      // Text after a tab is the shortcut, drawn in its own column, so only the part before it is
      // measured.
      const QString text = WithoutMnemonic(action->text().section('\t', 0, 0));
      // The action's font, with any attribute it leaves unset taken from the menu's font.
      const QFont font = action->font().resolve(menu.font());
      Glyphs(menu, text, font);
      const QRect entry = menu.actionGeometry(action);
      const int width = QFontMetrics(font).horizontalAdvance(text);
      // Unlike the other checks, this one allows no kSlack.
      if (width > entry.width())
        Add(menu, text, QString("needs %1 px wide, the entry has %2").arg(width).arg(entry.width()));
    }
  }

  void Widget(const QWidget& widget) {
    // Order matters: QHeaderView derives from QAbstractItemView, so it is tested first to get the
    // header check. A widget of any other kind is ignored.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return Label(*label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return Button(*button);
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return GroupBox(*box);
    if (const auto* bar = qobject_cast<const QTabBar*>(&widget)) return TabBar(*bar);
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return ComboBox(*combo);
    if (const auto* menu = qobject_cast<const QMenu*>(&widget)) return Menu(*menu);
    if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) return Header(*header);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) return ItemView(*view);
  }

  std::vector<std::string> problems;

 private:
  void Add(const QWidget& widget, const QString& text, const QString& what) {
    // Each problem reads as: nearest named ancestor > widget "text": what is wrong.
    problems.push_back(QString("%1 \"%2\": %3").arg(Describe(widget), text, what).toStdString());
  }
};

}  // namespace

QString MissingGlyphs(const QString& text, const QFont& font) {
  // The common case costs one layout. Only when something is missing is each character laid out
  // alone, to name which ones.
  if (!HasMissingGlyph(text, font)) return {};
  QString missing;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character outside the first plane is a surrogate pair: keep it whole.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    // Characters that trim to nothing, such as spaces, are never reported.
    if (!character.trimmed().isEmpty() && HasMissingGlyph(character, font)) missing += character;
    i += length - 1;
  }
  return missing;
}

std::vector<std::string> UnreadableTexts(const QWidget& root) {
  Checker checker;
  // The root is checked only when visible. Each child's isVisible is false when any ancestor is
  // hidden, so the children of a hidden page are skipped.
  if (root.isVisible()) checker.Widget(root);
  for (const QWidget* child : root.findChildren<QWidget*>())
    if (child->isVisible()) checker.Widget(*child);
  return checker.problems;
}

std::string DescribeProblems(const std::vector<std::string>& problems) {
  std::string text;
  // Each problem goes on its own indented line after the failure message; no problems give an
  // empty string.
  for (const std::string& problem : problems) text += "\n  " + problem;
  return text;
}

}  // namespace kesto::test
