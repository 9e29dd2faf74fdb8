#pragma once

#include <optional>
#include <string>

class EInOutError;

// The folder the game was started in, where it looks for the word list; none when the
// system can't say (it was removed, say).
std::optional<std::string> CurrentFolder();

// Says on stderr, in one line, which file could not be read, in which folder,
// and why; when it is not there, also where to start the game instead.
void ReportUnreadableWordList(const EInOutError& error);
