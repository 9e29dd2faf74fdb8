#pragma once

#include "GameState.h"

#include <array>

// The 26 letter buttons of a game without a window, A first: distinct pointers
// into bytes of their own, only handed around and compared, never dereferenced.
class FakeButtons {
public:
    FakeButtons() {
        for (int i = 0; i < LetterCount; ++i)
            pointers[i] = reinterpret_cast<TButton*>(&storage_[i]);
    }
    // A copy's pointers would still point into the original.
    FakeButtons(const FakeButtons&) = delete;
    FakeButtons& operator=(const FakeButtons&) = delete;

    // 'A' to 'Z' for one of these buttons, '?' for any other pointer.
    char LetterOf(const TButton* button) const {
        for (int i = 0; i < LetterCount; ++i)
            if (pointers[i] == button)
                return static_cast<char>('A' + i);
        return '?';
    }

    std::array<TButton*, LetterCount> pointers{};

private:
    std::array<char, LetterCount> storage_{};
};
