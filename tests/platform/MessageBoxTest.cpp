#include "MessageBox.h"

#include "BoxFitsItsText.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBox, appendsADotOnlyAfterBytesAboveTheDot) {
    struct Row {
        const char* message;
        const char* shown;
    };
    const Row rows[] = {
        {"File not found", "File not found."},
        {"I/O error 5", "I/O error 5."},
        {"Al gedaan.", "Al gedaan."},
        {"Hola!", "Hola!"},
        {"komma,", "komma,"},
        {"", ""},
        {"caf\xe9", "caf\xe9."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(ErrorBoxText(row.message), row.shown);
    }
}

TEST(WrapWidth, isHalfTheScreenWidth) {
    struct Row {
        int screen;
        int wrap;
    };
    const Row rows[] = {{1920, 960}, {1280, 640}, {800, 400}, {641, 320}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        EXPECT_EQ(WrapWidth(row.screen), row.wrap);
    }
}

} // namespace
