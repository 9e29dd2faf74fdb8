#pragma once

class EInOutError;

// Says on stderr, in one line, which file could not be read, in which folder,
// and why; when it is not there, also where to start the game instead.
void ReportUnreadableWordList(const EInOutError& error);
