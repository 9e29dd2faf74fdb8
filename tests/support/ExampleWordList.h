#pragma once

#include <filesystem>

// The sample word list that the game ships, copied into folder as the game's own word list.
// For tests that name the examples folder as RAAD_EXAMPLES.
inline void CopyExampleWordList(const std::filesystem::path& folder) {
    std::filesystem::copy_file(RAAD_EXAMPLES "/Lexiwoord.txt", folder / "Lexiwoord.txt");
}
