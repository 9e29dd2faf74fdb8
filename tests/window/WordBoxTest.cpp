#include "AnsiCodePage.h"
#include "Application.h"
#include "ClipboardText.h"
#include "ControlsView.h"
#include "Edit.h"
#include "Handlers.h"
#include "MessageBox.h"
#include "MessageBoxes.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Every text the widget itself takes, in order.
QStringList* RecordShownTexts(TEdit& edit) {
    auto* shown = new QStringList;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                     [shown](const QString& text) { shown->append(text); });
    QObject::connect(&edit, &QObject::destroyed, [shown] { delete shown; });
    return shown;
}

// What the widget looks like, in one pixel format whatever its backing store's.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

class WordBox : public WindowFixture {
protected:
    TButton* Letter(char letter) const { return form_->LetterButtonsInOrder()[letter - 'a']; }
    // Selects the whole box by keys and types over it, as a player would.
    void TypeIntoTheWordBox(const QString& text) {
        Click(form_->TeRadenWoord);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    QString Shown() const { return form_->TeRadenWoord->text(); }
};

TEST_F(WordBox, showsTheMaskThatTypingAndGuessesLeaveInItsBytes) {
    struct Row {
        const char* name;
        std::string word;
        const char* typed; // nullptr: the player types nothing
        const char* guesses;
        std::string mask;
    };
    const Row rows[] = {
        {"the mask of a new word", "kaas", nullptr, "", "...."},
        {"a guess reveals every position", "kaas", nullptr, "a", ".aa."},
        {"a revealed letter is written again", "kaas", nullptr, "aa", ".aa."},
        {"a miss leaves the mask", "kaas", nullptr, "x", "...."},
        {"a dot in the word counts as revealed", "a.b", nullptr, "a", "a.."},
        {"typed characters at other positions stay", "kaas", "xyzw", "a", "xaaw"},
        {"a typed box longer than the word keeps its tail", "kaas", "......", "k", "k....."},
        {"a typed box shorter than the word is written within it", "kaas", "kaa", "s", "kaa"},
        {"typed text is the mask before any guess", "kaas", "zee", "", "zee"},
        {"a long word", std::string(4999, 'a') + "b", nullptr, "a", std::string(4999, 'a') + "."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartWith(row.word);
        EXPECT_EQ(Shown(), QString(static_cast<qsizetype>(row.word.size()), u'.'));
        if (row.typed) {
            TypeIntoTheWordBox(QString::fromLatin1(row.typed));
            EXPECT_EQ(Word(), row.typed) << "typing is part of the bytes at once";
        }
        for (const char* guess = row.guesses; *guess; ++guess)
            Click(Letter(*guess));
        EXPECT_EQ(Word(), row.mask);
        EXPECT_EQ(Shown(), DecodeAnsi(row.mask)) << "the widget shows the bytes";
        if (*row.guesses) {
            EXPECT_EQ(form_->TeRadenWoord->cursorPosition(), 0) << "shown from its first character";
            EXPECT_EQ(form_->TeRadenWoord->selectedText(), "");
        }
    }
}

TEST_F(WordBox, keepsTheTextOfAViewThatIsGoneAndGivesItToTheNextView) {
    StartWith("kaas");
    {
        ControlsView view(*form_);
        RunHandler([&] {
            view.SetWordBoxText("k.");
            view.SetWordBoxText(view.GetWordBoxText() + 'a');
        });
        EXPECT_EQ(Shown(), "k.a");
    }
    EXPECT_EQ(Word(), "k.a");
    EXPECT_EQ(Shown(), "k.a");
    ControlsView next(*form_);
    EXPECT_EQ(next.GetWordBoxText(), "k.a");
    TypeIntoTheWordBox("vis");
    EXPECT_EQ(next.GetWordBoxText(), "vis") << "what the player typed is the next read";
}

TEST_F(WordBox, showsWhatTheMessageIsAboutWhileItIsOpen) {
    struct Row {
        const char* name;
        const char* typed;
        const char* clicks;
        const char* message;
        const char* shownDuringMessage;
    };
    const Row rows[] = {
        {"a completed word shows the whole word", nullptr, "kas",
         "Goed geraden! Nu het volgende woord...", "kaas"},
        {"six faults show the mask, not the word", nullptr, "kbcdefg",
         "Jammer! Je hebt 6 fouten! Ga door met het volgende woord...", "k..."},
        {"a word typed whole completes at the next click", "kaas", "x",
         "Goed geraden! Nu het volgende woord...", "kaas"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartWith("kaas");
        if (row.typed)
            TypeIntoTheWordBox(QString::fromLatin1(row.typed));
        QString shownDuringMessage;
        const auto seen = WithBoxes(
            [&] {
                for (const char* click = row.clicks; *click; ++click)
                    Click(Letter(*click));
            },
            [&](QMessageBox& box) {
                shownDuringMessage = Shown();
                PressKey(Qt::Key_Return)(box);
            });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, row.message);
        EXPECT_EQ(shownDuringMessage, row.shownDuringMessage);
        EXPECT_EQ(Shown(), "....") << "the next word's mask once the message is gone";
        EXPECT_EQ(Word(), "....");
    }
}

TEST_F(WordBox, takesOneTextPerHandlerAndBeforeItsMessageButNeverAHalfBuiltMask) {
    StartWith("kaas");
    const QStringList* shown = RecordShownTexts(*form_->TeRadenWoord);
    Click(form_->ButtonK);
    Click(form_->ButtonA);
    WithBoxes([&] { Click(form_->ButtonS); }, PressKey(Qt::Key_Return));
    EXPECT_EQ(*shown, (QStringList{"k...", "kaa.", "kaas", "...."}));
}

TEST_F(WordBox, tabbingIntoItAfterAGuessSelectsTheWholeMask) {
    StartWith("kaas");
    Click(form_->ButtonA);
    TabToTheWordBox();
    ASSERT_EQ(QApplication::focusWidget(), form_->TeRadenWoord);
    EXPECT_EQ(form_->TeRadenWoord->selectedText(), ".aa.");
}

TEST_F(WordBox, showsWordsPixelForPixelAsAPlainLineEditAfterAMaskOfAnyLength) {
    struct Row {
        const char* name;
        std::size_t wordBefore; // letters of the word the window starts with
        bool typed;             // the player types the text, else the box is given it
        std::string text;
        bool kerned; // a text that Qt would draw differently without shaping
    };
    const Row rows[] = {
        {"a word after a short mask", 4, false, "AVATAR", true},
        {"a word after a long mask", 100'000, false, "Vrouw", true},
        {"a word the player types over a long mask", 100'000, true, "Wat", true},
        {"a mask with letters after a long mask", 100'000, false, "LT.Y.W", true},
        {"a long mask of dots", 4, false, std::string(100'000, '.'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartWith(std::string(row.wordBefore, 'a'));
        TEdit& box = *form_->TeRadenWoord;
        if (row.typed) {
            TypeIntoTheWordBox(QString::fromLatin1(row.text));
            Key(Qt::Key_Tab); // no cursor in the picture
        } else {
            box.SetTextBytes(row.text);
        }
        ASSERT_NE(QApplication::focusWidget(), &box);
        ASSERT_EQ(Shown(), DecodeAnsi(row.text));
        // The window's font, shaped as a plain QLineEdit shapes its text.
        QFont font = box.font();
        const auto strategy = font.styleStrategy();
        font.setStyleStrategy(QFont::StyleStrategy(strategy & ~QFont::PreferNoShaping));
        const auto picture = [&](const QFont& shownIn) {
            QLineEdit plain;
            plain.setFont(shownIn);
            plain.setPalette(box.palette());
            plain.resize(box.size());
            plain.setText(DecodeAnsi(row.text));
            plain.setCursorPosition(0);
            return Picture(plain);
        };
        EXPECT_EQ(Picture(box), picture(font));
        if (row.kerned) {
            font.setStyleStrategy(QFont::StyleStrategy(strategy | QFont::PreferNoShaping));
            EXPECT_NE(Picture(box), picture(font)) << "the comparison sees the shaping";
        }
    }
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

} // namespace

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

TEST(PastedText, convertedPieceByPieceReadsAsTheWholeConvertedAtOnce) {
    constexpr qsizetype Piece = 64 * 1024; // the conversion's piece
    struct Row {
        const char* name;
        QByteArray utf8;
    };
    const QByteArray ascii(3 * Piece + 5, 'a');
    const auto across = [&](const char* character) {
        QByteArray text(Piece - 1, 'a');
        return text + character + QByteArray(Piece, 'b') + character;
    };
    const Row rows[] = {
        {"letters only", ascii},
        {"a two-byte character across a piece's end", across("\xc3\xa9")},
        {"a euro sign across a piece's end", across("\xe2\x82\xac")},
        {"a character outside the code page across a piece's end", across("\xf0\x9f\x98\x80")},
        {"a stray continuation byte at a piece's start", QByteArray(Piece, 'a') + "\x80" + "z"},
        {"a lead byte cut off at the end", QByteArray(Piece, 'a') + "\xe2\x82"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string pasted = "vooraf";
        const std::size_t added = AppendAnsiFromUtf8(pasted, row.utf8);
        EXPECT_EQ(pasted, "vooraf" + EncodeAnsi(QString::fromUtf8(row.utf8)));
        EXPECT_EQ(added, pasted.size() - 6);
    }
}
