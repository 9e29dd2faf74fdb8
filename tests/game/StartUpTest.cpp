#include "StartUp.h"
#include "InOutError.h"

#include "FakeView.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(StartGame, readsTheListShowsDotsAndFillsTheButtons) {
    TempFolder folder;
    std::string file;
    for (int i = 0; i < 25; ++i)
        file += "kaas\n";
    folder.Write("Lexiwoord.txt", file);
    TGameState state;
    state.Score = 40;
    state.FaultCount = 3;
    FakeView view;
    StartGame(state, view, view.buttons);

    EXPECT_EQ(state.WordList[0], "kaas");
    EXPECT_EQ(state.WordList[24], "kaas");
    EXPECT_EQ(state.TargetWord, "kaas");
    EXPECT_EQ(view.wordBox, "....");
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.FaultCount, 0);
    EXPECT_EQ(state.LetterButtons, view.buttons);
    EXPECT_TRUE(GameStarted(state));
    EXPECT_EQ(view.scoreBox, "") << "start-up writes neither counter box";
    EXPECT_EQ(view.faultBox, "");
    EXPECT_TRUE(view.styles.empty()) << "the buttons are bold from the layout";
}

TEST(StartGame, emptyListStartsWithAnEmptyWordAndNoError) {
    TempFolder folder;
    folder.Write("Lexiwoord.txt", "");
    TGameState state;
    FakeView view;
    StartGame(state, view, view.buttons);
    EXPECT_EQ(state.TargetWord, "");
    EXPECT_EQ(view.wordBox, "");
    EXPECT_TRUE(GameStarted(state));
}

TEST(StartGame, missingListStopsBeforeTheWordAndLeavesTheButtonsNull) {
    TempFolder folder;
    TGameState state;
    FakeView view;
    try {
        StartGame(state, view, view.buttons);
        FAIL() << "expected an I/O error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(state.TargetWord, "");
    EXPECT_FALSE(GameStarted(state));
    for (TButton* button : state.LetterButtons)
        EXPECT_EQ(button, nullptr);
}

} // namespace
