#include "ApplicationTitle.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, isTheFileNameBeforeItsFirstDotWithTheRestInLowerCase) {
    struct Row {
        const char* path;
        const char* title;
    };
    const Row rows[] = {
        {"C:/Spellen/MyGame.Old.EXE", "Mygame"},
        {"/usr/games/raadhetwoord", "raadhetwoord"},
        {"/opt/RAAD/RAADHETWOORD.exe", "Raadhetwoord"},
        {"./my.dir/Spel", "Spel"},
        {"/tmp/.verborgen", ""},
        {"/tmp/ÉLAN.bin", "Élan"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ApplicationTitleFromPath(QString::fromUtf8(row.path)).toStdString(), row.title);
    }
}

} // namespace
