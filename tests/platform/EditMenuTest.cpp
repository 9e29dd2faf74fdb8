#include "EditMenu.h"

#include "Edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

TEST(EditBoxContextMenu, madeWithoutAskingTheClipboardIsQtsOwnMenuWithItsActionsNamed) {
    struct Row {
        const char* name;
        std::string text;
        bool readOnly;
        std::function<void(TEdit&)> act;
    };
    const Row rows[] = {
        {"an empty box", "", false, [](TEdit&) {}},
        {"a word with part of it selected", "kaasje", false,
         [](TEdit& edit) { edit.SetSelection(1, 4); }},
        {"a word selected whole", "kaas", false, [](TEdit& edit) { edit.selectAll(); }},
        {"a word typed into, so that undo is there", "kaas", false,
         [](TEdit& edit) {
             edit.setCursorPosition(4);
             QTest::keyClick(&edit, Qt::Key_X);
         }},
        {"a read-only box with a selection", "kaas", true,
         [](TEdit& edit) { edit.SetSelection(0, 2); }},
        {"an empty clipboard", "kaas", false,
         [](TEdit&) { QGuiApplication::clipboard()->clear(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TEdit edit(nullptr);
        edit.SetTextBytes(row.text);
        edit.setReadOnly(row.readOnly);
        edit.show();
        edit.setFocus();
        QGuiApplication::clipboard()->setText("je");
        row.act(edit);
        const std::unique_ptr<QMenu> ours(StandardEditMenu(edit));
        const std::unique_ptr<QMenu> qts(edit.createStandardContextMenu());
        EXPECT_EQ(ours->objectName(), qts->objectName());
        const QList<QAction*> mine = ours->actions();
        const QList<QAction*> theirs = qts->actions();
        ASSERT_EQ(mine.size(), theirs.size());
        for (qsizetype i = 0; i < mine.size(); ++i) {
            SCOPED_TRACE(theirs[i]->text().toStdString());
            // Qt 6.4 names no action; later ones name them as here.
            if (!theirs[i]->objectName().isEmpty()) {
                EXPECT_EQ(mine[i]->objectName(), theirs[i]->objectName());
            }
            EXPECT_EQ(mine[i]->objectName().isEmpty(), mine[i]->isSeparator());
            EXPECT_EQ(mine[i]->text(), theirs[i]->text());
            EXPECT_EQ(mine[i]->isSeparator(), theirs[i]->isSeparator());
            EXPECT_EQ(mine[i]->isEnabled(), theirs[i]->isEnabled());
            EXPECT_EQ(mine[i]->icon().isNull(), theirs[i]->icon().isNull());
        }
    }
    QGuiApplication::clipboard()->clear();
}

TEST(EditBoxContextMenu, pasteFromTheMenuTakesThePastesPathIntoALongText) {
    const std::string text(100'000, 't');
    TEdit edit(nullptr);
    edit.SetTextBytes(text);
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(7);
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'p'));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_LE(edit.QLineEdit::text().size(), 2 * TEdit::WindowLength)
        << "Qt lays out a window, never the whole paste";
    menu->close();
    EXPECT_EQ(edit.TextBytes(), text.substr(0, 7) + std::string(1 << 20, 'p') + text.substr(7));
    QGuiApplication::clipboard()->clear();
}

} // namespace
