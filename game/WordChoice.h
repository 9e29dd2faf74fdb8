#pragma once

#include "GameView.h"

#include <cstdint>

// A position 1..25, uniform over the positions for a generator seeded with seed.
int PickPosition(std::uint64_t seed);

// Reseeds from the clock at every call and returns a copy of one entry, each
// position with the same chance.
Text PickWord(const TWordList& WordList);

// Appends one "." per byte of TargetWord to the word box, one read and one
// write of the box per dot. The box must be empty beforehand.
void ShowMask(const TGameState& state, GameView& view);
