#include "EditMenu.h"

#include "ClipboardText.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>

namespace {

QString Shortcut(QKeySequence::StandardKey key) {
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return {};
    return u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
}

QString Text(const char* text) {
    return QCoreApplication::translate("QLineEdit", text);
}

template <typename Slot>
void Add(QMenu& menu, QLineEdit& edit, const QString& text, bool enabled, const char* name,
         const char* icon, Slot slot) {
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    action->setObjectName(QLatin1String(name));
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull())
        action->setIcon(themed);
    QObject::connect(action, &QAction::triggered, &edit, slot);
}

} // namespace

QMenu* StandardEditMenu(QLineEdit& edit) {
    // Qt's own where it adds its menu of Unicode control characters.
    if (QGuiApplication::styleHints()->useRtlExtensions())
        return edit.createStandardContextMenu();
    const bool writable = !edit.isReadOnly();
    const bool selected = edit.hasSelectedText() && edit.echoMode() == QLineEdit::Normal;
    auto* menu = new QMenu(&edit);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    if (writable) {
        Add(*menu, edit, Text("&Undo") + Shortcut(QKeySequence::Undo), edit.isUndoAvailable(),
            "edit-undo", "edit-undo", &QLineEdit::undo);
        Add(*menu, edit, Text("&Redo") + Shortcut(QKeySequence::Redo), edit.isRedoAvailable(),
            "edit-redo", "edit-redo", &QLineEdit::redo);
        menu->addSeparator();
        Add(*menu, edit, Text("Cu&t") + Shortcut(QKeySequence::Cut), selected, "edit-cut",
            "edit-cut", &QLineEdit::cut);
    }
    Add(*menu, edit, Text("&Copy") + Shortcut(QKeySequence::Copy), selected, "edit-copy",
        "edit-copy", &QLineEdit::copy);
    if (writable) {
        const bool pastes = !ClipboardAtHand(QClipboard::Clipboard) ||
                            !QGuiApplication::clipboard()->text().isEmpty();
        Add(*menu, edit, Text("&Paste") + Shortcut(QKeySequence::Paste), pastes, "edit-paste",
            "edit-paste", &QLineEdit::paste);
        Add(*menu, edit, Text("Delete"), !edit.text().isEmpty() && edit.hasSelectedText(),
            "edit-delete", "edit-delete", &QLineEdit::del);
    }
    menu->addSeparator();
    const bool allSelected =
        edit.selectionStart() == 0 && edit.selectionLength() == edit.text().size();
    Add(*menu, edit, Text("Select All") + Shortcut(QKeySequence::SelectAll),
        !edit.text().isEmpty() && !allSelected, "select-all", "edit-select-all",
        &QLineEdit::selectAll);
    return menu;
}
