#include "AnsiCodePage.h"
#include "Application.h"
#include "ClipboardText.h"
#include "ControlsView.h"
#include "Edit.h"
#include "Handlers.h"
#include "MessageBox.h"
#include "MessageBoxes.h"
#include "SeamWindow.h"
#include "ShownTexts.h"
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

// What the widget looks like, in one pixel format whatever its backing store's.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

class WordBox : public WindowFixture {
protected:
    // Takes lowercase letters only, as the index is the distance from 'a': 'c' gives 2, the third
    // button.
    TButton* Letter(char letter) const { return form_->LetterButtonsInOrder()[letter - 'a']; }
    // Selects the whole box by keys and types over it, as a player would.
    void TypeIntoTheWordBox(const QString& text) {
        // The click puts the focus in the box, without which the keys would go to another control.
        // Ctrl+A then selects the old text, so the first typed character replaces it all.
        Click(form_->TeRadenWoord);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    QString Shown() const { return form_->TeRadenWoord->text(); }
};

// A guess writes its letter into the box at each position where the word has it and leaves the
// other characters alone. With "xyzw" typed for "kaas", guessing 'a' overwrites positions 1 and 2
// and gives "xaaw". With "kaa" typed, the 's' belongs at position 3, past the end of the box, so
// nothing is written and the box doesn't grow.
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
        // A new word starts as one dot per character, whatever the characters are: "a.b" also
        // gives three dots.
        EXPECT_EQ(Shown(), QString(static_cast<qsizetype>(row.word.size()), u'.'));
        if (row.typed) {
            TypeIntoTheWordBox(QString::fromLatin1(row.typed));
            EXPECT_EQ(Word(), row.typed) << "typing is part of the bytes at once";
        }
        // An empty string clicks nothing, and "aa" clicks the same button twice, which must give
        // the same mask as one click.
        for (const char* guess = row.guesses; *guess; ++guess)
            Click(Letter(*guess));
        EXPECT_EQ(Word(), row.mask);
        EXPECT_EQ(Shown(), DecodeAnsi(row.mask)) << "the widget shows the bytes";
        // Only rows with a guess are checked here, because typing without a guess leaves the
        // cursor behind the typed text.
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

// In "kbcdefg" the k is a hit and the six letters after it are misses, which makes six faults with
// the mask at "k...". In "kas" the single 'a' fills two positions, so three clicks complete four
// letters. The typed "kaas" isn't judged until a click, and even a miss such as 'x' then completes
// it.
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
                // The text has to be read here, before Return closes the box: once the message is
                // gone, the box already shows the next word's mask.
                shownDuringMessage = Shown();
                PressKey(Qt::Key_Return)(box);
            });
        // Stops the test if there isn't exactly one message, since the next line reads the first
        // element.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, row.message);
        EXPECT_EQ(shownDuringMessage, row.shownDuringMessage);
        EXPECT_EQ(Shown(), "....") << "the next word's mask once the message is gone";
        EXPECT_EQ(Word(), "....");
    }
}

TEST_F(WordBox, takesOneTextPerHandlerAndBeforeItsMessageButNeverAHalfBuiltMask) {
    StartWith("kaas");
    // Recording starts after StartWith, so the opening mask isn't in the list.
    const QStringList* shown = RecordShownTexts(*form_->TeRadenWoord);
    Click(form_->ButtonK);
    Click(form_->ButtonA);
    WithBoxes([&] { Click(form_->ButtonS); }, PressKey(Qt::Key_Return));
    // The 'a' fills two positions but gives one text, "kaa."; a widget that followed each written
    // letter would also have taken "ka..". The last click gives two texts: "kaas" before its
    // message and the next mask after it.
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
        // Sets the length of the mask that the box holds first, so that anything left over from a
        // long text would show up in the picture of the short one.
        StartWith(std::string(row.wordBefore, 'a'));
        TEdit& box = *form_->TeRadenWoord;
        if (row.typed) {
            TypeIntoTheWordBox(QString::fromLatin1(row.text));
            Key(Qt::Key_Tab); // no cursor in the picture
        } else {
            box.SetTextBytes(row.text);
        }
        // A focused box could draw a cursor or a selection, which the plain line edit used for
        // comparison doesn't have.
        ASSERT_NE(QApplication::focusWidget(), &box);
        ASSERT_EQ(Shown(), DecodeAnsi(row.text));
        // The window's font, shaped as a plain QLineEdit shapes its text.
        QFont font = box.font();
        // The strategy is kept unchanged, because the font is built from it twice: first without
        // PreferNoShaping and further down with it.
        const auto strategy = font.styleStrategy();
        font.setStyleStrategy(QFont::StyleStrategy(strategy & ~QFont::PreferNoShaping));
        // Draws the same text in an ordinary QLineEdit with the box's palette and size. The cursor
        // goes to 0 because setText leaves it at the end, which would scroll a text wider than the
        // box.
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
            // A counter-check: drawn without shaping, these texts must look different, or the
            // equality above would prove nothing about shaping. The row of dots skips it, as its
            // picture needn't change.
            font.setStyleStrategy(QFont::StyleStrategy(strategy | QFont::PreferNoShaping));
            EXPECT_NE(Picture(box), picture(font)) << "the comparison sees the shaping";
        }
    }
}

TEST_F(SeamWindow, wordBoxKeysFollowTheKeyboardTable) {
    StartWith("kaas");
    Click(form_->TeRadenWoord);
    ShrinkAndScrollToTheLetters();
    const QPoint scrolled = ScrollPosition();
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int cursor;
        const char* selected;
    };
    // Each row starts from the mask with the insertion point after its second dot.
    const Row rows[] = {
        {"Up moves the insertion point left", Qt::Key_Up, Qt::NoModifier, "....", 1, ""},
        {"Down moves it right", Qt::Key_Down, Qt::NoModifier, "....", 3, ""},
        {"Shift+Up selects as Shift+Left does", Qt::Key_Up, Qt::ShiftModifier, "....", 1, "."},
        {"Shift+Down selects as Shift+Right does", Qt::Key_Down, Qt::ShiftModifier, "....", 3, "."},
        {"K types k", Qt::Key_K, Qt::NoModifier, "..k..", 3, ""},
        {"Alt+K types nothing", Qt::Key_K, Qt::AltModifier, "....", 2, ""},
        {"Alt+Shift+K types nothing", Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "....", 2,
         ""},
        {"Alt+5 types nothing", Qt::Key_5, Qt::AltModifier, "....", 2, ""},
        {"Space types a space", Qt::Key_Space, Qt::NoModifier, ".. ..", 3, ""},
        {"Enter does nothing", Qt::Key_Return, Qt::NoModifier, "....", 2, ""},
        {"keypad Enter does nothing", Qt::Key_Enter, Qt::KeypadModifier, "....", 2, ""},
        {"Escape does nothing", Qt::Key_Escape, Qt::NoModifier, "....", 2, ""},
        {"F1 does nothing", Qt::Key_F1, Qt::NoModifier, "....", 2, ""},
        {"PageDown does nothing", Qt::Key_PageDown, Qt::NoModifier, "....", 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form_->TeRadenWoord->SetTextBytes("....");
        form_->TeRadenWoord->setCursorPosition(2);
        const auto seen = WithBoxes([&] { Key(row.key, row.modifiers); }, PressKey(Qt::Key_Return));
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(Word(), row.text);
        EXPECT_EQ(form_->TeRadenWoord->cursorPosition(), row.cursor);
        EXPECT_EQ(form_->TeRadenWoord->selectedText(), row.selected);
        EXPECT_EQ(FocusName(), "TeRadenWoord");
        EXPECT_EQ(ScrollPosition(), scrolled);
        EXPECT_EQ(Score(), "");
        EXPECT_EQ(GameState.FaultCount, 0);
    }
}

} // namespace
