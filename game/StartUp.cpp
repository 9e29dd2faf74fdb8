/*
 * Fills a TGameState for a new game, with a non-null first entry in LetterButtons as the sign that
 * it is done.
 */
#include "StartUp.h"

#include "WordChoice.h"
#include "WordListFile.h"

void StartGame(TGameState& state, GameView& view,
               const std::array<TButton*, LetterCount>& letterButtons) {
    FileReads reads;
    StartGame(state, view, letterButtons, reads);
}

void StartGame(TGameState& state, GameView& view,
               const std::array<TButton*, LetterCount>& letterButtons, FileReads& reads) {
    // Comes first because it can throw: the score, faults and buttons then keep their values,
    // though WordList may be partly overwritten.
    ReadWordList(state.WordList, reads);
    state.TargetWord = PickWord(state.WordList);
    ShowMask(state, view);
    state.Score = 0;
    state.FaultCount = 0;
    // Last, so that GameStarted is true only once every step before has run.
    state.LetterButtons = letterButtons;
}

bool GameStarted(const TGameState& state) {
    return state.LetterButtons.front() != nullptr;
}
