#pragma once

#include "Text.h"

#include <array>
#include <cstdint>

// A letter button of the window. The game only hands these pointers back to its view.
class TButton;

inline constexpr int WordListSize = 25;
inline constexpr int LetterCount = 26;

// Entry k (1 <= k <= 25) of the word list is WordList[k - 1].
using TWordList = std::array<Text, WordListSize>;

struct TGameState {
    TWordList WordList{};
    Text TargetWord;
    std::int32_t Score = 0;
    std::int32_t FaultCount = 0;
    // Entry 0 is ButtonA, entry 25 ButtonZ; all null until start-up succeeds.
    std::array<TButton*, LetterCount> LetterButtons{};
};

// The program's one game state; it outlives the window.
extern TGameState GameState;
