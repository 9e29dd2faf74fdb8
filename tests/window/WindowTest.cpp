#include "Application.h"
#include "Guess.h"
#include "MessageBoxes.h"
#include "TForm1.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// What one run of the event loop came to, filled in by RunUntilClosed.
struct RunResult {
    std::size_t boxes; // message boxes seen, each answered by Return
    bool stuck;        // a guard had to end the loop after 10 s
    int exitCode;
};

class WindowTest : public WindowFixture {
protected:
    // Runs the event loop, first calling closeSoon from inside it.
    RunResult RunUntilClosed(const std::function<void()>& closeSoon) {
        RunResult run{0, false, -1};
        const auto seen = WithBoxes(
            [&] {
                QTimer::singleShot(0, form_.get(), closeSoon);
                QTimer stuckTimer;
                stuckTimer.callOnTimeout([&] {
                    run.stuck = true;
                    QCoreApplication::exit();
                });
                stuckTimer.start(10000);
                run.exitCode = Application->Run(form_.get());
            },
            PressKey(Qt::Key_Return));
        run.boxes = seen.size();
        return run;
    }
    // The window regains activation after a box, a moment after the box has gone.
    QString FocusAfterBox() const {
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        return FocusName();
    }
    std::string Underlined() const {
        std::string letters;
        for (TButton* button : form_->LetterButtonsInOrder()) {
            EXPECT_NE(button->font().bold(), button->font().underline()) << "exactly one style";
            if (button->font().underline())
                letters += button->text().toStdString();
        }
        return letters;
    }
};

TEST_F(WindowTest, opensWithDotsEmptyCountersBoldButtonsAndFocusOnButtonA) {
    StartWith("kaas");
    EXPECT_EQ(form_->windowTitle(), "Raad het woord spel");
    EXPECT_EQ(form_->windowHandle()->title(), "Raad het woord spel");
    EXPECT_EQ(Word(), "....");
    EXPECT_EQ(Score(), "");
    EXPECT_EQ(Faults(), "");
    EXPECT_EQ(Underlined(), "");
    EXPECT_EQ(FocusName(), "ButtonA");
    EXPECT_EQ(GameState.LetterButtons.front(), form_->ButtonA);
    EXPECT_EQ(GameState.LetterButtons.back(), form_->ButtonZ);
    // M is the sixth button of the second row: 264 + 5 * 32 = 424 across and 144 + 32 = 176 down.
    EXPECT_EQ(form_->ButtonM->geometry(), QRect(424, 176, 25, 25));
    EXPECT_EQ(form_->ButtonSpelregels->geometry(), QRect(312, 352, 105, 33));
    EXPECT_EQ(form_->Achtergrond->geometry(), QRect(0, 0, 681, 473));
    EXPECT_EQ(form_->pos(), QPoint(304, 170));
    EXPECT_EQ(form_->Scorebox->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form_->AantalFouten->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form_->TeRadenWoord->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(form_->ButtonA->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowTest, letterButtonsStandInFourRowsOfSevenAndSixOnA32PixelPitch) {
    StartWith("kaas");
    const auto buttons = form_->LetterButtonsInOrder();
    // Where each row starts in the alphabet; rows 2 and 4 start half a pitch to the right.
    const int rowStarts[] = {0, 7, 13, 20, 26};
    for (int row = 0; row < 4; ++row) {
        for (int i = rowStarts[row]; i < rowStarts[row + 1]; ++i) {
            const TButton& button = *buttons[i];
            const QString letter = QChar::fromLatin1(static_cast<char>('A' + i));
            SCOPED_TRACE(letter.toStdString());
            EXPECT_EQ(button.objectName(), "Button" + letter);
            EXPECT_EQ(button.text(), letter);
            EXPECT_EQ(button.accessibleName(), letter);
            EXPECT_EQ(button.accessibleDescription(), "Raadt de letter " + letter);
            // For Z, i is 25 and row is 3, so left is 264 + 32 * (25 - 20) = 424 and top is 144 +
            // 96 = 240.
            const int left = (row % 2 == 0 ? 248 : 264) + 32 * (i - rowStarts[row]);
            EXPECT_EQ(button.geometry(), QRect(left, 144 + 32 * row, 25, 25));
            EXPECT_EQ(button.font().pixelSize(), 19);
            EXPECT_TRUE(button.font().bold());
            EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
        }
    }
}

TEST_F(WindowTest, everyLetterButtonRevealsItsOwnPositionAndUnderlinesItself) {
    // Each letter occurs once, so a click on letter i must open position i alone and add exactly
    // 10 points.
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    StartWith(alphabet);
    const auto letters = form_->LetterButtonsInOrder();
    // Stops after Y, because Z completes the word and opens a box that has to be answered.
    for (std::size_t i = 0; i + 1 < alphabet.size(); ++i) {
        TButton* button = letters[i];
        SCOPED_TRACE(button->objectName().toStdString());
        const std::string before = Word();
        Click(button);
        std::string expected = before;
        expected[i] = alphabet[i];
        EXPECT_EQ(Word(), expected);
        // The score runs from 10 after A to 250 after Y; Z then brings the 260 checked below.
        EXPECT_EQ(Score(), std::to_string(10 * (i + 1)));
        EXPECT_EQ(Faults(), "0");
        // The expected letters can be a plain prefix of the alphabet because Underlined reads the
        // buttons from A to Z.
        EXPECT_EQ(Underlined(),
                  QString::fromStdString(alphabet.substr(0, i + 1)).toUpper().toStdString());
    }
    // The last letter completes the word: its box, then the next word with only Z underlined.
    std::string wordDuringMessage;
    const auto seen = WithBoxes([&] { Click(form_->ButtonZ); },
                                [&](QMessageBox& box) {
                                    wordDuringMessage = Word();
                                    PressKey(Qt::Key_Return)(box);
                                });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(wordDuringMessage, alphabet);
    // Every line of the list holds the alphabet, so the next word has 26 dots again.
    EXPECT_EQ(Word(), std::string(26, '.'));
    EXPECT_EQ(Score(), "260");
    EXPECT_EQ(Underlined(), "Z");
}

TEST_F(WindowTest, closingAsksNothingAndEndsTheRunWithExitCodeZeroWheneverItComes) {
    enum class Close {
        // The close box and Alt+F4 reach Qt as this close request of the window system.
        Request,
        // The way the X11 plugin hands on a close box's WM_DELETE_WINDOW.
        CloseBox,
    };
    struct Row {
        const char* name;
        Close close;
        bool guessFirst;
        bool queuedBeforeTheRun;
        bool rulesBoxFirst;
    };
    const Row rows[] = {
        {"asked of the window after a guess", Close::Request, true, false, false},
        {"queued before the run starts", Close::CloseBox, false, true, false},
        {"in the run's first pass", Close::CloseBox, false, false, false},
        {"after the rules box has been closed", Close::CloseBox, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartWith("kaas");
        if (row.guessFirst)
            Click(form_->ButtonK);
        if (row.queuedBeforeTheRun)
            QWindowSystemInterface::handleCloseEvent(form_->windowHandle());
        const RunResult run = RunUntilClosed([&] {
            if (row.rulesBoxFirst)
                Click(form_->ButtonSpelregels);
            if (row.queuedBeforeTheRun)
                return;
            if (row.close == Close::Request)
                form_->windowHandle()->close();
            else
                QWindowSystemInterface::handleCloseEvent<
                    QWindowSystemInterface::SynchronousDelivery>(form_->windowHandle());
        });
        EXPECT_EQ(run.boxes, row.rulesBoxFirst ? 1u : 0u);
        EXPECT_FALSE(run.stuck) << "the loop ends when the window closes";
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(form_->isVisible());
    }
}

TEST_F(WindowTest, wordWonByClicksShowsOkAndStartsTheNextWord) {
    StartWith("kaas");
    Click(form_->ButtonK);
    Click(form_->ButtonA);
    // K opens one position and A two, which makes 30 points at 10 for each.
    EXPECT_EQ(Word(), "kaa.");
    EXPECT_EQ(Score(), "30");
    EXPECT_EQ(Faults(), "0");
    EXPECT_EQ(Underlined(), "AK");

    std::string wordDuringMessage, underlinedDuringMessage;
    const auto seen = WithBoxes([&] { Click(form_->ButtonS); },
                                [&](QMessageBox& box) {
                                    wordDuringMessage = Word();
                                    underlinedDuringMessage = Underlined();
                                    // Escape closes this box with its single OK, unlike the box
                                    // after six faults.
                                    PressKey(Qt::Key_Escape)(box);
                                });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Goed geraden! Nu het volgende woord...");
    EXPECT_EQ(seen[0].buttons, QStringList{"OK"});
    EXPECT_EQ(wordDuringMessage, "kaas");
    EXPECT_EQ(underlinedDuringMessage, "AK") << "the clicked button is styled after the guess";
    EXPECT_EQ(Word(), "....");
    // The score carries over to the next word, 30 + 10, while the fault counter goes blank.
    EXPECT_EQ(Score(), "40");
    EXPECT_EQ(Faults(), "");
    // The new word makes all buttons bold first; S is underlined after that, when its click
    // finishes.
    EXPECT_EQ(Underlined(), "S");
    EXPECT_EQ(FocusAfterBox(), "ButtonS") << "focus comes back to the clicked button";
}

TEST_F(WindowTest, sixFaultsShowYesWhichEscapeCannotClose) {
    StartWith("kaas");
    // None of B to F occurs in "kaas", so these are five faults, one short of losing the word.
    for (TButton* button :
         {form_->ButtonB, form_->ButtonC, form_->ButtonD, form_->ButtonE, form_->ButtonF})
        Click(button);
    EXPECT_EQ(Faults(), "5");

    bool openAfterEscape = false;
    std::string faultsDuringMessage;
    const auto seen = WithBoxes([&] { Click(form_->ButtonG); },
                                [&](QMessageBox& box) {
                                    faultsDuringMessage = Faults();
                                    // Escape goes to the main window first and then to the box
                                    // itself, so neither route may close it.
                                    Key(Qt::Key_Escape);
                                    QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
                                    // Lets a close that was merely queued take effect before
                                    // visibility is read.
                                    QCoreApplication::processEvents();
                                    openAfterEscape = box.isVisible();
                                    UseTheCloseBox()(box);
                                });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Jammer! Je hebt 6 fouten! Ga door met het volgende woord...");
    EXPECT_EQ(seen[0].buttons, QStringList{"&Yes"});
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(faultsDuringMessage, "6");
    EXPECT_EQ(Word(), "....");
    EXPECT_EQ(Faults(), "");
    // A guess writes the score even when it earned nothing, so the box shows 0 and no longer the
    // blank of the start.
    EXPECT_EQ(Score(), "0");
    EXPECT_EQ(Underlined(), "G");
    EXPECT_EQ(GameState.FaultCount, 0);
}

TEST_F(WindowTest, tabOrderRunsThroughTheLettersBoxesAndRulesAndRoundAgain) {
    StartWith("kaas");
    // A click gives the button the focus, so the first Tab leaves from the last letter.
    Click(form_->ButtonZ);
    const char* expected[] = {"Scorebox",     "TeRadenWoord", "ButtonSpelregels",
                              "AantalFouten", "ButtonA",      "ButtonB"};
    for (const char* name : expected) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(FocusName(), name);
    }
    // Backtab comes with Shift held, as a keyboard sends it.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "ButtonA");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "AantalFouten");
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(FocusName(), "AantalFouten") << "Ctrl+Tab moves nothing";
}

TEST_F(WindowTest, arrowKeysOnAButtonMoveAlongTheTabOrder) {
    StartWith("kaas");
    struct Step {
        int key;
        const char* focus;
    };
    // Right and Down go forward, Left and Up go back. Down from B gives C, its neighbour in the
    // alphabet and not the button below it; Up from A wraps round to the last control.
    const Step steps[] = {{Qt::Key_Right, "ButtonB"},
                          {Qt::Key_Down, "ButtonC"},
                          {Qt::Key_Left, "ButtonB"},
                          {Qt::Key_Up, "ButtonA"},
                          {Qt::Key_Up, "AantalFouten"}};
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(FocusName(), step.focus);
    }
}

TEST_F(WindowTest, enterAndSpaceOnTheFocusedButtonGuessItsLetter) {
    StartWith("kaas");
    Key(Qt::Key_Return);
    EXPECT_EQ(Word(), ".aa.");
    EXPECT_EQ(Score(), "20");
    // The guess is paid by matches in the word, not by newly opened positions: two times A is 20
    // once more.
    Key(Qt::Key_Space);
    EXPECT_EQ(Score(), "40") << "a revealed letter scores again";
    EXPECT_EQ(Underlined(), "A");
    // Moves the focus from A to B, which is not in "kaas" and so costs a fault.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Faults(), "1") << "the keypad's Enter presses ButtonB";
    EXPECT_EQ(Underlined(), "AB");
}

TEST_F(WindowTest, typingIntoTheWordBoxBecomesPartOfTheMask) {
    StartWith("kaas");
    TabToTheWordBox();
    EXPECT_EQ(FocusName(), "TeRadenWoord");
    EXPECT_EQ(form_->TeRadenWoord->selectedText(), "....") << "Tab selects the whole text";
    Type("kaa");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Word(), "kaa");
    const auto seen = WithBoxes([&] { Click(form_->ButtonS); }, PressKey(Qt::Key_Return));
    EXPECT_TRUE(seen.empty()) << "a box shorter than the word never completes it";
    EXPECT_EQ(Word(), "kaa");
    EXPECT_EQ(Score(), "10");

    Click(form_->TeRadenWoord);
    EXPECT_EQ(form_->TeRadenWoord->selectedText(), "") << "a click selects nothing";
    form_->TeRadenWoord->end(false);
    Type("s");
    const auto done = WithBoxes([&] { Click(form_->ButtonQ); }, PressKey(Qt::Key_Return));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].text, "Goed geraden! Nu het volgende woord...");
}

TEST_F(WindowTest, rulesBoxChangesNothing) {
    StartWith("kaas");
    Click(form_->ButtonK);
    // A copy, so that the comparison afterwards does not read the live state twice.
    const TGameState before = GameState;
    const auto seen = WithBoxes([&] { Click(form_->ButtonSpelregels); }, PressKey(Qt::Key_Escape));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Information");
    EXPECT_EQ(seen[0].text.toStdString(), RulesText);
    EXPECT_EQ(seen[0].buttons, QStringList{"OK"});
    EXPECT_EQ(GameState.Score, before.Score);
    EXPECT_EQ(GameState.TargetWord, before.TargetWord);
    EXPECT_EQ(Word(), "k...");
    EXPECT_EQ(Underlined(), "K");
    EXPECT_EQ(FocusAfterBox(), "ButtonSpelregels");
}

TEST_F(WindowTest, unreadableWordListShowsTheErrorBoxBeforeTheWindowAndPlayStaysSafe) {
    namespace fs = std::filesystem;
    // One way for the list to be unreadable: setUp puts it in place of the file, and shown is the
    // message expected for it.
    struct Row {
        const char* name;
        std::function<void(const fs::path& list)> setUp;
        const char* shown;
    };
    const Row rows[] = {
        {"no word list", [](const fs::path&) {}, "File not found."},
        {"a folder of that name", [](const fs::path& list) { fs::create_directory(list); },
         "File access denied."},
        {"a list without end", [](const fs::path& list) { fs::create_symlink("/dev/zero", list); },
         "Out of memory."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path list = folder_.path() / "Lexiwoord.txt";
        // Clears what the previous row left. A symbolic link is removed itself and not followed,
        // and a path that does not exist is no error.
        fs::remove_all(list);
        row.setUp(list);
        // The box opens while the window is being started, so Start itself has to run inside
        // WithBoxes. The null list writes no file, which leaves the path as setUp made it.
        std::vector<SeenBox> seen = WithBoxes([&] { Start(nullptr); }, PressKey(Qt::Key_Return));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, Application->Title);
        EXPECT_EQ(seen[0].text, row.shown);
        EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(seen[0].mainWindowVisible);
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(Word(), "");
        EXPECT_EQ(Score(), "");
        EXPECT_EQ(Faults(), "");

        seen = WithBoxes(
            [&] {
                Click(form_->ButtonE);
                // The click moved the focus to E, so Space presses the same button by keyboard.
                Key(Qt::Key_Space);
            },
            PressKey(Qt::Key_Return));
        EXPECT_TRUE(seen.empty()) << "without a word list the letters guess nothing";
        EXPECT_EQ(Word(), "");
        EXPECT_EQ(GameState.Score, 0);
        // The endless list reads a great deal before it fails; the bound checks that its buffer is
        // not kept.
        EXPECT_LE(GameState.WordList[0].capacity(), 4096u) << "a failed entry keeps no memory";
    }
}

TEST_F(WindowTest, scrollBarsAppearWhenSmallAndPurpleShowsBeyondThePicture) {
    StartWith("kaas");
    auto* scroller = form_->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    // Smaller than the 681 by 473 picture control in both directions, so both bars are needed.
    form_->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());

    form_->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    const QImage shot = form_->grab().toImage();
    // This point lies outside the 681 by 473 control, where only the form's own colour can show.
    EXPECT_EQ(shot.pixelColor(750, 550), QColor(128, 0, 128));
    const QImage& picture = form_->Achtergrond->Picture();
    EXPECT_EQ(picture.size(), QSize(960, 720));
    // The picture is larger than its control and is cut off there. Had it been scaled to fit, this
    // point would show a pixel from elsewhere in the picture.
    EXPECT_EQ(shot.pixelColor(5, 460), picture.pixelColor(5, 460)) << "drawn at natural size";
}

TEST_F(WindowTest, everyControlHasAnAccessibleName) {
    StartWith("kaas");
    // The search goes through all levels below the client area, so a control added later is
    // checked as well.
    for (QWidget* control : form_->Client()->findChildren<QWidget*>()) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->accessibleName().isEmpty());
    }
    EXPECT_EQ(form_->Scorebox->accessibleName(), "Score");
    EXPECT_EQ(form_->ButtonQ->accessibleName(), "Q");
}

TEST_F(WindowTest, onlyTheScoreBoxReadsRightToLeftUnderARightToLeftApplication) {
    // The direction belongs to the whole application. It is set before the window is built and put
    // back straight after, ahead of the checks, so that it does not leak into other tests.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    StartWith("kaas");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(form_->Scorebox->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form_->AantalFouten->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(form_->TeRadenWoord->layoutDirection(), Qt::LeftToRight);
    // The same place as in the left-to-right layout, where A starts the first row.
    EXPECT_EQ(form_->ButtonA->geometry(), QRect(248, 144, 25, 25)) << "the layout is not mirrored";
}

} // namespace
