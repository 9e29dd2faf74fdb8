#include "WordListTrouble.h"

#include "InOutError.h"
#include "SayOnTerminal.h"
#include "WordListFile.h"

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
    if (error.ErrorCode == FileNotFound)
        SayOnTerminal("%s not found in %s; start the game in the folder that holds %s",
                      WordListFileName, folder.c_str(), WordListFileName);
    else
        SayOnTerminal("cannot read %s in %s: %s", WordListFileName, folder.c_str(), error.what());
}
