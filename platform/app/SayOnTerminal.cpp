#include "SayOnTerminal.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

void SayOnTerminal(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    // On the stack, as the line that threads cannot start is said with little memory left.
    char shortText[1024];
    const int length = std::vsnprintf(shortText, sizeof shortText, format, arguments);
    va_end(arguments);
    std::string longText;
    if (length >= static_cast<int>(sizeof shortText)) {
        longText.resize(static_cast<std::size_t>(length));
        std::vsnprintf(longText.data(), longText.size() + 1, format, again);
    }
    va_end(again);
    const char* text = longText.empty() ? (length < 0 ? "" : shortText) : longText.c_str();
    // One write for the whole line: stderr is unbuffered.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
    std::fflush(stderr);
}
