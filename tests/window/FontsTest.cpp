/*
 * Runs the real program as a child process in a temporary folder, once with a fontconfig file that
 * lists no fonts and once with the system's own setup. Each run waits until the program is quiet,
 * ends it with SIGTERM, and then compares its whole error stream with the row's text. An exit code
 * of 0 in both rows shows that missing fonts do not stop the game.
 */
#include "QuietProcess.h"
#include "TempFolder.h"

#include <QProcess>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The raw string begins directly after its bracket because an XML declaration must be the very
// first thing in a file.
constexpr char EmptyFontConfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig></fontconfig>
)";

TEST(ProgramFonts, withNoFontAtAllSaysWhichPackageToInstallAndPlaysOn) {
    struct Row {
        const char* name;
        bool emptyFontConfig;
        const char* stderrLine;
    };
    const Row rows[] = {
        {"no fonts at all", true,
         "raadhetwoord: no fonts found; install fonts-comic-neue and "
         "fontconfig\n"},
        {"the system's fonts", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        std::filesystem::copy_file(RAAD_EXAMPLES "/Lexiwoord.txt", folder.path() / "Lexiwoord.txt");
        folder.Write("fonts.conf", EmptyFontConfig);
        std::filesystem::create_directory(folder.path() / "runtime");
        // Qt also warns when the runtime folder is open to other users, so it gets owner rights
        // alone.
        std::filesystem::permissions(folder.path() / "runtime", std::filesystem::perms::owner_all);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Else Qt warns of a missing runtime folder on this same stream.
        environment.insert("XDG_RUNTIME_DIR",
                           QString::fromStdString((folder.path() / "runtime").string()));
        if (row.emptyFontConfig)
            environment.insert("FONTCONFIG_FILE",
                               QString::fromStdString((folder.path() / "fonts.conf").string()));
        QProcess program;
        // Whatever the test runner was started with, SIGTERM ends the child.
        program.setChildProcessModifier([] { std::signal(SIGTERM, SIG_DFL); });
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        program.setProcessEnvironment(environment);
        program.start(RAAD_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The signal has to wait for this: before the program has set up its own handling, SIGTERM
        // would kill it and exitStatus() would be CrashExit.
        ASSERT_TRUE(WaitUntilQuiet(program.processId()))
            << "the program runs on: " << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardError().toStdString(), row.stderrLine);
    }
}

} // namespace
