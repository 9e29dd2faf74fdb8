#include "SayOnTerminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// What SayOnTerminal writes on stderr, read back from a real file.
template <typename Say> std::string StderrOf(Say say) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
    say();
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string written;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        written.push_back(static_cast<char>(c));
    std::fclose(file);
    return written;
}

TEST(SayOnTerminal, writesOneLineAfterTheProgramsName) {
    const std::string name = program_invocation_short_name;
    const std::string longWord(3000, 'x');
    struct Row {
        const char* name;
        std::string written;
        std::string expected;
    };
    const Row rows[] = {
        {"a plain text", StderrOf([] { SayOnTerminal("no display; set DISPLAY"); }),
         name + ": no display; set DISPLAY\n"},
        {"formatted arguments", StderrOf([] { SayOnTerminal("%d stacks of %s", 5, "8 MiB"); }),
         name + ": 5 stacks of 8 MiB\n"},
        {"a text longer than the stack's buffer",
         StderrOf([&] { SayOnTerminal("cannot read %s", longWord.c_str()); }),
         name + ": cannot read " + longWord + "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.written, row.expected);
    }
}

} // namespace
