#include "WordListTrouble.h"

#include "InOutError.h"
#include "WordListFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

std::optional<std::string> CurrentFolder() {
    std::error_code unknown;
    const std::filesystem::path here = std::filesystem::current_path(unknown);
    if (unknown)
        return std::nullopt;
    return here.string();
}

void ReportUnreadableWordList(const EInOutError& error) {
    const std::string folder = CurrentFolder().value_or("the current folder");
    const char* name = program_invocation_short_name;
    if (error.ErrorCode == FileNotFound)
        std::fprintf(stderr, "%s: %s not found in %s; start the game in the folder that holds %s\n",
                     name, WordListFileName, folder.c_str(), WordListFileName);
    else
        std::fprintf(stderr, "%s: cannot read %s in %s: %s\n", name, WordListFileName,
                     folder.c_str(), error.what());
}
