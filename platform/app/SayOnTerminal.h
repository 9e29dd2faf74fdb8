#pragma once

// Writes one line on stderr, "<program>: " and then the printf-style text, and
// flushes it. The line is written in one piece, so that lines of several
// threads or processes do not mix. Safe before Qt starts and without it.
[[gnu::format(printf, 1, 2)]] void SayOnTerminal(const char* format, ...);
