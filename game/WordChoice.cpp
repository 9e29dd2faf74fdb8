/*
 * Draws a word at a clock-seeded position and writes a mask of dots to the word box.
 */
#include "WordChoice.h"

#include <chrono>
#include <random>

int PickPosition(std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<int> position(1, WordListSize);
    return position(generator);
}

Text PickWord(const TWordList& WordList) {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Positions count from 1: position 1 gives WordList[0] and 25 gives WordList[24].
    return WordList[PickPosition(static_cast<std::uint64_t>(now)) - 1];
}

void ShowMask(const TGameState& state, GameView& view) {
    for (std::size_t i = 0; i < state.TargetWord.size(); ++i)
        view.SetWordBoxText(view.GetWordBoxText() + '.');
}
