#include "Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>
#include <string>

namespace {

struct Dropped {
    std::string bytes;
    qsizetype caret;
    qsizetype laidOut; // characters that QLineEdit holds
    bool accepted;
};

// Drags data over the box and drops it where at says, as the platform brings a drag from
// another program.
Dropped Drop(TEdit& edit, QMimeData* data, const std::function<QPoint(TEdit&)>& at) {
    const QPoint point = at(edit);
    QWindow* window = edit.windowHandle();
    constexpr Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction;
    QWindowSystemInterface::handleDrag(window, data, point, Actions, Qt::LeftButton,
                                       Qt::NoModifier);
    const bool accepted = QWindowSystemInterface::handleDrop(window, data, point, Actions,
                                                             Qt::LeftButton, Qt::NoModifier)
                              .isAccepted();
    return {edit.TextBytes(), edit.Caret(), edit.QLineEdit::text().size(), accepted};
}

QMimeData* Text(const QByteArray& utf8) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), utf8);
    return data;
}

QPoint AfterTheEnd(TEdit& edit) {
    return {edit.width() - 2, edit.height() / 2};
}

// Where the caret at position would stand, in the box's own coordinates.
std::function<QPoint(TEdit&)> AtCharacter(int position) {
    return [position](TEdit& edit) {
        edit.setCursorPosition(position);
        return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    };
}

} // namespace

TEST(DropOnAnEditBox, landsWhereDroppedAndALongDropIsLaidOutAsAWindowOnly) {
    constexpr qsizetype Big = 10'000'000;
    struct Row {
        const char* name;
        std::string before;
        bool readOnly;
        std::function<QMimeData*()> data;
        std::function<QPoint(TEdit&)> at;
        std::string after;
        qsizetype caret;
        bool accepted;
    };
    const Row rows[] = {
        {"a word dropped after the text ends it", "kaas", false, [] { return Text("je"); },
         AfterTheEnd, "kaasje", 6, true},
        {"a word dropped between characters goes in there", "kaas", false,
         [] { return Text("xy"); }, AtCharacter(2), "kaxyas", 4, true},
        {"ten megabytes land as a paste does: the box lays out a window", "kaas", false,
         [] { return Text(QByteArray(Big, 'd')); }, AfterTheEnd, "kaas" + std::string(Big, 'd'),
         4 + Big, true},
        {"UTF-8 outside the code page reads as the paste reads it", "", false,
         [] { return Text("\xE2\x82\xAC\xCE\xA9"); }, AfterTheEnd, "\x80?", 2, true},
        {"a read-only box takes nothing", "kaas", true, [] { return Text("je"); }, AfterTheEnd,
         "kaas", -1, false},
        {"data without text is not taken", "kaas", false,
         [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("image/png"), "png");
             return data;
         },
         AfterTheEnd, "kaas", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TEdit edit(nullptr);
        edit.resize(337, 46);
        edit.SetTextBytes(row.before);
        edit.setReadOnly(row.readOnly);
        edit.show();
        int playerChanges = 0;
        edit.OnPlayerChange = [&] { ++playerChanges; };
        QMimeData* data = row.data();
        const Dropped dropped = Drop(edit, data, row.at);
        delete data;
        EXPECT_EQ(dropped.bytes, row.after);
        if (row.caret >= 0) {
            EXPECT_EQ(dropped.caret, row.caret);
        }
        EXPECT_EQ(dropped.accepted, row.accepted);
        EXPECT_EQ(playerChanges > 0, row.after != row.before) << "a drop is the player's change";
        EXPECT_LE(dropped.laidOut, 2 * TEdit::WindowLength) << "Qt lays out a window, never all";
    }
}
