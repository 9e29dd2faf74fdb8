#pragma once

#include "GameView.h"
#include "WordListFile.h"

// The game's start-up, run once by the window before it is first shown: reads
// the word list, shows the first word's mask, zeroes the counters and fills
// LetterButtons. When the word list cannot be read it throws EInOutError, or
// std::bad_alloc when its words would outgrow their budget, and nothing after
// the read runs.
void StartGame(TGameState& state, GameView& view,
               const std::array<TButton*, LetterCount>& letterButtons);

// The same, reading the word list through the caller's reads; an interruption
// they report ends start-up with GameInterrupted before the word is chosen.
void StartGame(TGameState& state, GameView& view,
               const std::array<TButton*, LetterCount>& letterButtons, FileReads& reads);

// True once a start-up has completed; guesses do nothing before that.
bool GameStarted(const TGameState& state);
