/*
 * Plays a long run of random clicks and keys against the real window and checks after each action
 * that the game state still holds its rules. One seeded generator picks the actions and the
 * answers to message boxes, so their draws share one sequence. WithBoxes runs the play loop and
 * calls the second lambda for a box that opens meanwhile.
 */
#include "MessageBoxes.h"
#include "WindowFixture.h"

#include <QTest>
#include <random>

namespace {

class Soak : public WindowFixture {};

// RAAD_SOAK_ACTIONS sets the length; the suite runs a short soak, script/fuzz a long one.
int Actions() {
    // Zero comes back for an unset or non-numeric variable, so both give 3000, as does a negative
    // number.
    const int fromEnvironment = qEnvironmentVariableIntValue("RAAD_SOAK_ACTIONS");
    return fromEnvironment > 0 ? fromEnvironment : 3000;
}

TEST_F(Soak, randomPlayThroughTheRealWindowKeepsTheInvariants) {
    // Awkward entries on purpose: an empty line, only dots, a space inside, a capital and a
    // Latin-1 byte.
    const std::string list = "kaas\nappel\n\nBoot\n..\nui en\nzee\nkikker\ncaf\xe9\nx\n";
    Start(&list);
    const TWordList words = GameState.WordList;
    std::mt19937 random(2026);
    const auto pick = [&](int n) { return static_cast<int>(random() % n); };
    const Answer answers[] = {PressKey(Qt::Key_Return), ClickTheButton(), UseTheCloseBox()};
    const int keys[] = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Space,     Qt::Key_Return,
                        Qt::Key_Left, Qt::Key_Right,   Qt::Key_Backspace, Qt::Key_Delete,
                        Qt::Key_A,    Qt::Key_K,       Qt::Key_Period,    Qt::Key_Escape};
    const auto letters = form_->LetterButtonsInOrder();

    std::int32_t lowestScore = 0;
    int messages = 0;
    WithBoxes(
        [&] {
            for (int action = 0; action < Actions(); ++action) {
                switch (pick(6)) {
                case 0:
                case 1:
                    Click(letters[pick(26)]);
                    break;
                case 2:
                    Key(keys[pick(std::size(keys))]);
                    break;
                case 3: // an edit of the word box, by keys sent to the box itself
                    // Indices 6 to 11 are Backspace through Escape, leaving out the focus keys.
                    QTest::keyClick(form_->TeRadenWoord, static_cast<Qt::Key>(keys[6 + pick(6)]));
                    break;
                case 4:
                    Click(pick(2) ? form_->TeRadenWoord : form_->Scorebox);
                    break;
                default:
                    if (pick(10) == 0)
                        Click(form_->ButtonSpelregels);
                }
                // A failed ASSERT leaves only this lambda, which ends the play loop.
                ASSERT_EQ(GameState.WordList, words);
                ASSERT_GE(GameState.FaultCount, 0);
                ASSERT_LE(GameState.FaultCount, 5);
                ASSERT_GE(GameState.Score, lowestScore);
                lowestScore = GameState.Score;
            }
        },
        [&](QMessageBox& box) {
            ++messages;
            answers[pick(3)](box);
        });
    EXPECT_GT(messages, 0) << "the soak should end some words";
}

} // namespace
