/*
 * Runs StartGame against a real list file in a temporary folder and checks what it leaves in the
 * state and the view. A good start fills the list, the target word, the mask and the buttons; a
 * missing file or an interruption throws before any view call, and the game then does not count as
 * started. The interruption comes from a replaced file reader, so no signal is needed.
 */
#include "StartUp.h"
#include "GameInterrupted.h"
#include "InOutError.h"

#include "FakeView.h"
#include "OneWordList.h"
#include "TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(StartGame, readsTheListShowsDotsAndFillsTheButtons) {
    TempFolder folder;
    folder.Write("Lexiwoord.txt", OneWordList("kaas"));
    TGameState state;
    // Counters left from an earlier game, to show that starting sets them back to zero.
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

// An empty file is not an error: the word is empty, so its mask has no dots, but the game does
// count as started.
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
        // FAIL returns from the test, so the checks below the try block run only after the
        // expected exception was caught.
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

// Reads whose interruption comes after a number of good reads, as when the
// program is asked to end while the list is still being read.
class EndingReads : public FileReads {
public:
    explicit EndingReads(int goodReads) : goodReads_(goodReads) {}
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        // At most four bytes are given per good read, so a case can choose where in the file the
        // interruption falls.
        if (goodReads_-- > 0)
            return FileReads::Read(fd, buffer, size < 4 ? size : 4);
        // Fails as a read cut off by a signal does; with Interrupted answering true, this must end
        // the start-up.
        errno = EINTR;
        return -1;
    }
    bool Interrupted() override { return true; }

private:
    int goodReads_;
};

TEST(StartGame, anInterruptionWhileTheListIsReadEndsStartUpBeforeTheWord) {
    struct Row {
        const char* name;
        int goodReads;
        const char* firstEntry;
    };
    // Two good reads give "kaas" and then "\nvis", so the first line is known to be complete and
    // is stored. With none, the first entry stays empty.
    const Row rows[] = {
        {"at the first read", 0, ""},
        {"after the first line was read", 2, "kaas"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        folder.Write("Lexiwoord.txt", "kaas\nvis\n");
        TGameState state;
        FakeView view;
        EndingReads reads(row.goodReads);
        EXPECT_THROW(StartGame(state, view, view.buttons, reads), GameInterrupted);
        // Entries stored before the interruption stay in the list, although no word is chosen from
        // it.
        EXPECT_EQ(state.WordList[0], row.firstEntry);
        EXPECT_TRUE(view.calls.empty()) << "no mask shown";
        EXPECT_EQ(state.TargetWord, "");
        EXPECT_FALSE(GameStarted(state));
    }
}

} // namespace
