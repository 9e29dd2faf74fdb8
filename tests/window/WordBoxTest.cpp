#include "AnsiCodePage.h"
#include "Application.h"
#include "Edit.h"
#include "FormView.h"
#include "InformationBox.h"
#include "MessageBoxes.h"
#include "WindowFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every text the widget itself takes, in order.
QStringList* RecordShownTexts(TEdit& edit) {
    auto* shown = new QStringList;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                     [shown](const QString& text) { shown->append(text); });
    QObject::connect(&edit, &QObject::destroyed, [shown] { delete shown; });
    return shown;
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
        FormView view(*form_);
        RunHandler([&] {
            view.SetWordBoxText("k.");
            view.SetWordBoxText(view.GetWordBoxText() + 'a');
        });
        EXPECT_EQ(Shown(), "k.a");
    }
    EXPECT_EQ(Word(), "k.a");
    EXPECT_EQ(Shown(), "k.a");
    FormView next(*form_);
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
    // From ButtonA, the word box is 27 steps along the tab order.
    for (int i = 0; i < 27; ++i)
        Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form_->TeRadenWoord);
    EXPECT_EQ(form_->TeRadenWoord->selectedText(), ".aa.");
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
