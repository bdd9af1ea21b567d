/*
 * Holds a constant table of context and source pairs for texts that Qt's own widgets show, so that
 * the program's translation file carries entries for them. QT_TRANSLATE_NOOP only marks its text
 * for lupdate and yields the source literal unchanged, so the table costs nothing at run time and
 * each pointer in it refers to a string literal with static storage. QtOwnTexts is the only way
 * out of the file: it hands the whole table back as a read-only span, in the order written.
 */
#include "text/qt_own_texts.h"

#include <QtGlobal>

namespace kesto {
namespace {

// Qt finds a translation by the exact pair of context and source text, so each entry must match
// what Qt itself asks for character for character, including the "&" that marks a mnemonic, a
// trailing colon and the capitals; an entry that differs by one byte is extracted but never looked
// up. The same English word appears under more than one context ("&Undo" for QLineEdit and for
// QWidgetTextControl) because each context is a separate entry, and the context text is repeated
// inside the macro because that is what lupdate reads.
constexpr QtOwnText kTexts[] = {
    // The standard buttons of dialogs and message boxes.
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "OK")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Apply")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Close")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "&No")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Yes to &All")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "N&o to All")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Save")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Save All")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Open")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Discard")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Help")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Abort")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Retry")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Ignore")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Reset")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Restore Defaults")},
    // The context menu of a one-line edit box, and of a spin box around one.
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Undo")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Redo")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Cu&t")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Copy")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Paste")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Delete")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Select All")},
    {"QAbstractSpinBox", QT_TRANSLATE_NOOP("QAbstractSpinBox", "&Select All")},
    {"QAbstractSpinBox", QT_TRANSLATE_NOOP("QAbstractSpinBox", "&Step up")},
    {"QAbstractSpinBox", QT_TRANSLATE_NOOP("QAbstractSpinBox", "Step &down")},
    // The context menu of a text box of several lines.
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo")},
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo")},
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t")},
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy")},
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste")},
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete")},
    {"QWidgetTextControl", QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All")},
    // The colour dialog behind the settings' colour button.
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Select Color")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Basic colors")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Custom colors")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Add to Custom Colors")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Pick Screen Color")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Hu&e:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Sat:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Val:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Red:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&Green:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "Bl&ue:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "A&lpha channel:")},
    {"QColorDialog", QT_TRANSLATE_NOOP("QColorDialog", "&HTML:")},
    // Key names in a key sequence shown to the user.
    {"QShortcut", QT_TRANSLATE_NOOP("QShortcut", "Ctrl")},
    {"QShortcut", QT_TRANSLATE_NOOP("QShortcut", "Alt")},
    {"QShortcut", QT_TRANSLATE_NOOP("QShortcut", "Shift")},
    {"QShortcut", QT_TRANSLATE_NOOP("QShortcut", "Meta")},
};

}  // namespace

// The span's size comes from the array's bound, so adding or removing an entry above needs no
// other change, and the view stays valid for the whole run because kTexts has static storage.
std::span<const QtOwnText> QtOwnTexts() { return kTexts; }

}  // namespace kesto
