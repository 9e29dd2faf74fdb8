#include "Edit.h"

#include "AccessibleForm.h"
#include "AnsiCodePage.h"
#include "Handlers.h"
#include "MessageBox.h"
#include "MessageBoxes.h"
#include "ShownTexts.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(EditBoxText, everyByteReadsBackUnchanged) {
    TEdit edit(nullptr);
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    edit.SetTextBytes(all);
    EXPECT_EQ(edit.TextBytes(), all);
    EXPECT_EQ(edit.cursorPosition(), 0) << "a written text shows from its first character";
}

TEST(EditBoxText, hasNoLengthLimit) {
    TEdit edit(nullptr);
    const QString pasted(1 << 20, u'x');
    edit.insert(pasted);
    EXPECT_EQ(edit.TextBytes().size(), std::size_t{1} << 20);
}

TEST(EditBoxInAHandler, showsItsLastTextOnceWhenTheHandlerEnds) {
    TEdit edit(nullptr);
    const QStringList* shown = RecordShownTexts(edit);
    RunHandler([&] {
        for (const char* text : {"", ".", "..", "..."})
            edit.SetTextBytes(text);
        EXPECT_EQ(edit.TextBytes(), "...") << "the bytes change at once";
        EXPECT_EQ(edit.text(), "") << "the widget waits for the end of the handler";
    });
    EXPECT_EQ(edit.text(), "...");
    EXPECT_EQ(edit.cursorPosition(), 0);
    EXPECT_EQ(*shown, QStringList{"..."});
}

TEST(EditBoxInAHandler, showsItsTextBeforeTheHandlerOpensABox) {
    struct Row {
        const char* name;
        std::function<void()> open;
    };
    const Row rows[] = {
        {"an information box", [] { ShowInformationBox("Hallo", InformationButton::Ok); }},
        {"the error box of an escaping error", [] { throw std::runtime_error("Mis"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TEdit edit(nullptr);
        QString shownDuringBox;
        WithBoxes(
            [&] {
                RunHandler([&] {
                    edit.SetTextBytes("kaas");
                    row.open();
                });
            },
            [&](QMessageBox& box) {
                shownDuringBox = edit.text();
                PressKey(Qt::Key_Return)(box);
            });
        EXPECT_EQ(shownDuringBox, "kaas");
        EXPECT_EQ(edit.text(), "kaas");
    }
}

TEST(EditBoxInAHandler, destroyedWithItsTextNotYetShownIsLeftOut) {
    TEdit survivor(nullptr);
    RunHandler([&] {
        auto* doomed = new TEdit(nullptr);
        doomed->SetTextBytes("weg");
        survivor.SetTextBytes("blijft");
        delete doomed;
    });
    EXPECT_EQ(survivor.text(), "blijft");
}

TEST(EditBoxInAHandler, keepsWhatThePlayerTypedOverAnEarlierText) {
    TEdit edit(nullptr);
    edit.SetTextBytes("kaas");
    edit.show();
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_T);
    EXPECT_EQ(edit.TextBytes(), "kaat");
    RunHandler([&] { edit.SetTextBytes(edit.TextBytes() + "je"); });
    EXPECT_EQ(edit.text(), "kaatje");
}

// A text far longer than any word, with no two neighbouring windows alike.
std::string LongText(std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

TEST(LongTextInAnEditBox, editsSelectsAndCopiesTheWholeTextWhileQtHoldsAWindow) {
    constexpr std::size_t Size = 100'000;
    const std::string text = LongText(Size);
    struct Row {
        const char* name;
        std::function<void(TEdit&)> act;
        std::string bytes;
        qsizetype caret;
        std::string selected;
        std::string clipboard; // what a copy left on the clipboard, if anything
    };
    using Presses = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const auto keys = [](Presses presses) {
        return [presses = std::move(presses)](TEdit& edit) {
            for (const auto& [key, modifiers] : presses)
                QTest::keyClick(&edit, key, modifiers);
        };
    };
    constexpr auto None = Qt::NoModifier;
    constexpr auto Shift = Qt::ShiftModifier;
    constexpr auto Control = Qt::ControlModifier;
    const qsizetype end = Size;
    const Row rows[] = {
        {"End, then a letter types at the end", keys({{Qt::Key_End, None}, {Qt::Key_X, None}}),
         text + "x", end + 1, "", ""},
        {"Home after End goes back to the first character",
         keys({{Qt::Key_End, None}, {Qt::Key_Home, None}, {Qt::Key_X, None}}), "x" + text, 1, "",
         ""},
        {"Right past the first window moves on into the text",
         [](TEdit& edit) {
             for (int i = 0; i < 2000; ++i)
                 QTest::keyClick(&edit, Qt::Key_Right);
             QTest::keyClick(&edit, Qt::Key_X);
         },
         text.substr(0, 2000) + "x" + text.substr(2000), 2001, "", ""},
        {"Backspace in the middle takes the character before the caret",
         [](TEdit& edit) {
             edit.setCursorPosition(50'000);
             QTest::keyClick(&edit, Qt::Key_Backspace);
         },
         text.substr(0, 49'999) + text.substr(50'000), 49'999, "", ""},
        {"select all, then a letter replaces the whole text",
         keys({{Qt::Key_A, Control}, {Qt::Key_Z, None}}), "z", 1, "", ""},
        {"select all and delete empties the box",
         keys({{Qt::Key_A, Control}, {Qt::Key_Delete, None}}), "", 0, "", ""},
        {"Shift+End selects to the end, and a copy takes it all",
         keys({{Qt::Key_Right, None}, {Qt::Key_End, Shift}, {Qt::Key_C, Control}}), text, end,
         text.substr(1), text.substr(1)},
        {"a cut of a selection beyond the window takes it all",
         [](TEdit& edit) {
             edit.setCursorPosition(10);
             QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClick(&edit, Qt::Key_Home, Qt::ShiftModifier);
             QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
         },
         text.substr(10), 0, "", text.substr(0, 10)},
        {"a selection grown by Shift+Right across windows keeps its start",
         [](TEdit& edit) {
             edit.setCursorPosition(5);
             for (int i = 0; i < 2000; ++i)
                 QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(&edit, Qt::Key_Backspace);
         },
         text.substr(0, 5) + text.substr(2005), 5, "", ""},
        {"a paste of a megabyte lands at the caret",
         [](TEdit& edit) {
             QGuiApplication::clipboard()->setText(QString(1 << 20, u'p'));
             edit.setCursorPosition(7);
             QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
         },
         text.substr(0, 7) + std::string(1 << 20, 'p') + text.substr(7), 7 + (1 << 20), "", ""},
        {"a paste outside the code page reads as question marks",
         [](TEdit& edit) {
             QGuiApplication::clipboard()->setText(QString::fromUtf8("€Ω😀"));
             QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
         },
         "\x80??" + text, 3, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QGuiApplication::clipboard()->clear();
        TEdit edit(nullptr);
        int changes = 0;
        edit.OnChange = [&] { ++changes; };
        edit.SetTextBytes(text);
        edit.show();
        edit.setFocus();
        const int written = changes;
        row.act(edit);
        EXPECT_EQ(edit.TextBytes(), row.bytes);
        EXPECT_EQ(edit.Caret(), row.caret);
        EXPECT_EQ(edit.selectedText().toStdString(), row.selected);
        if (!row.clipboard.empty()) {
            EXPECT_EQ(EncodeAnsi(QGuiApplication::clipboard()->text()), row.clipboard);
        }
        EXPECT_EQ(changes > written, row.bytes != text) << "OnChange for every change, only then";
        EXPECT_LE(edit.QLineEdit::text().size(), 2 * TEdit::WindowLength)
            << "Qt lays out a window, never the whole";
        const qsizetype at = edit.WindowStart();
        EXPECT_EQ(edit.QLineEdit::text(),
                  DecodeAnsi(std::string_view(row.bytes).substr(
                      static_cast<std::size_t>(at),
                      static_cast<std::size_t>(edit.QLineEdit::text().size()))))
            << "the window shows the whole text's characters from its start";
    }
    QGuiApplication::clipboard()->clear();
}

TEST(LongTextInAnEditBox, aWordPastedIntoAShortTextIsQtsOwnPasteAndALongOneIsWindowed) {
    TEdit edit(nullptr);
    edit.SetTextBytes("kaas");
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(4);
    QGuiApplication::clipboard()->setText("je");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.TextBytes(), "kaasje");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.TextBytes(), "kaas") << "undone as in a plain QLineEdit";
    QGuiApplication::clipboard()->setText(QString(200'000, u'x'));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.TextBytes(), "kaas" + std::string(200'000, 'x'));
    EXPECT_EQ(edit.Caret(), 200'004);
    EXPECT_LE(edit.QLineEdit::text().size(), TEdit::WindowLength);
    QGuiApplication::clipboard()->clear();
}

TEST(WordBoxWithACharacterOutsideThePlane, countsItAsOneCharacterWhenALongTextComes) {
    struct Row {
        const char* name;
        std::function<void(TEdit&)> then;
        std::string bytes;
        qsizetype caret;
    };
    InstallFormAccessibility(); // as every window of the program does
    const QString longText(5'000, u'p');
    const Row rows[] = {
        {"nothing more", [](TEdit&) {}, "kaas?", 5},
        {"a long paste",
         [&](TEdit& box) {
             QGuiApplication::clipboard()->setText(longText);
             QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
         },
         "kaas?" + std::string(5'000, 'p'), 5'005},
        {"a long text set by the screen reader",
         [&](TEdit& box) {
             QAccessible::queryAccessibleInterface(&box)->setText(QAccessible::Value, longText);
         },
         std::string(5'000, 'p'), 5'000},
        {"a long text inserted by the screen reader at the caret",
         [&](TEdit& box) {
             QAccessible::queryAccessibleInterface(&box)->editableTextInterface()->insertText(
                 5, longText);
         },
         "kaas?" + std::string(5'000, 'p'), 5'005},
        {"Shift+Home, then a long paste over it",
         [&](TEdit& box) {
             QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
             QGuiApplication::clipboard()->setText(longText);
             QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
         },
         std::string(5'000, 'p'), 5'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TEdit box(nullptr);
        box.SetTextBytes("kaas");
        box.show();
        box.setFocus(Qt::MouseFocusReason);
        box.MoveCaret(4);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString::fromUtf8("😀"),
                            Qt::NoModifier);
        const auto seen = WithBoxes([&] { row.then(box); }, PressKey(Qt::Key_Return));
        EXPECT_TRUE(seen.empty()) << "no error box";
        EXPECT_EQ(box.TextBytes(), row.bytes);
        EXPECT_EQ(box.Caret(), row.caret);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&box)->textInterface();
        EXPECT_EQ(text->characterCount(), static_cast<int>(row.bytes.size()));
        EXPECT_EQ(text->cursorPosition(), static_cast<int>(row.caret))
            << "the screen reader's caret is the box's, never past the text";
    }
    QGuiApplication::clipboard()->clear();
}

TEST(WordBoxWithACharacterOutsideThePlane, givesTheScreenReaderOneRectangleAndOffsetForIt) {
    InstallFormAccessibility(); // as every window of the program does
    TEdit box(nullptr);
    box.SetTextBytes("kaas");
    box.resize(300, box.sizeHint().height());
    box.show();
    box.setFocus(Qt::MouseFocusReason);
    box.MoveCaret(2);
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString::fromUtf8("😀"),
                        Qt::NoModifier);
    ASSERT_EQ(box.TextBytes(), "ka?as");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&box)->textInterface();
    const QStringList shown{"k", "a", QString::fromUtf8("😀"), "a", "s"};
    int left = text->characterRect(0).left();
    for (int offset = 0; offset < shown.size(); ++offset) {
        SCOPED_TRACE(offset);
        const QRect bounds = text->characterRect(offset);
        EXPECT_EQ(bounds.left(), left) << "the characters' rectangles follow each other";
        EXPECT_EQ(bounds.width(), box.fontMetrics().horizontalAdvance(shown[offset]));
        left += bounds.width();
        EXPECT_EQ(text->offsetAtPoint(bounds.topLeft() + QPoint(1, bounds.height() / 2)), offset);
    }
    EXPECT_TRUE(text->characterRect(5).isNull()) << "past the text";
}

} // namespace
