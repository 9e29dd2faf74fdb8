#pragma once

#include "GameState.h"

#include <string>

// A word list file whose every line holds word, so that every next word is word again.
inline std::string OneWordList(const std::string& word) {
    std::string list;
    list.reserve((word.size() + 1) * WordListSize);
    for (int line = 0; line < WordListSize; ++line) {
        list += word;
        list += '\n';
    }
    return list;
}
