#pragma once

#include "GameState.h"

inline constexpr const char* WordListFileName = "Lexiwoord.txt";

// Reads the first 25 lines of "Lexiwoord.txt" in the current directory into
// WordList, line k into entry k. LF ends a line, CR is dropped wherever it
// stands, Ctrl-Z ends its entry and the rest of its line is passed over, so
// reading goes on with the next line. Throws EInOutError.
void ReadWordList(TWordList& WordList);

// The same for a file of any name; the program itself only reads the one above.
void ReadWordListFile(const char* path, TWordList& WordList);
