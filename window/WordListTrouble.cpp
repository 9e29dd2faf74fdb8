/*
 * Turns a failed read of the word list into one line on stderr, choosing by error code between
 * advice on where to start the game and the error's own text.
 */
#include "WordListTrouble.h"

#include "InOutError.h"
#include "WordListFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The code InOutErrorFromErrno gives a missing file.
constexpr int FileNotFound = 2;

} // namespace

void ReportUnreadableWordList(const EInOutError& error) {
    // With an error_code, current_path reports failure, such as a deleted folder, without throwing
    // filesystem_error, so the message still goes out.
    std::error_code unknown;
    const std::filesystem::path here = std::filesystem::current_path(unknown);
    const std::string folder = unknown ? std::string("the current folder") : here.string();
    const char* name = program_invocation_short_name;
    if (error.ErrorCode == FileNotFound)
        std::fprintf(stderr, "%s: %s not found in %s; start the game in the folder that holds %s\n",
                     name, WordListFileName, folder.c_str(), WordListFileName);
    else
        std::fprintf(stderr, "%s: cannot read %s in %s: %s\n", name, WordListFileName,
                     folder.c_str(), error.what());
}
