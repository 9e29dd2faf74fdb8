#pragma once

#include "GameView.h"

inline constexpr std::int32_t PointsPerPosition = 10;
inline constexpr std::int32_t FaultLimit = 6;
inline const Text CompletedWordMessage = "Goed geraden! Nu het volgende woord...";
inline const Text SixFaultsMessage = "Jammer! Je hebt 6 fouten! Ga door met het volgende woord...";

// Evaluates one guessed letter against TargetWord through the word box, and
// ends the word (message, then NextWordReset) when it is complete or when this
// was the sixth fault. Before a successful start-up it does nothing.
//
// A match at a position beyond the end of the box's text still scores, but
// nothing is written there: the box keeps the length the player left it.
// Score saturates at the largest 32-bit value instead of wrapping.
void GuessLetter(TGameState& state, GameView& view, char letter);

// Empties the word and fault boxes, zeroes FaultCount, shows a new word's mask
// and sets all 26 letter buttons back to bold. Score stays.
void NextWordReset(TGameState& state, GameView& view);
