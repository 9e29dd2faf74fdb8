#include "AnsiCodePage.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AnsiCodePage, charactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Row {
        const char* name;
        QString typed;
        std::string bytes;
    };
    const Row rows[] = {
        {"euro sign is in the code page", QString::fromUtf8("€ é"), "\x80 \xe9"},
        {"greek letter is not", QString::fromUtf8("aΩb"), "a?b"},
        {"emoji is not, as one character", QString::fromUtf8("x😀y"), "x?y"},
        {"control 0x1A is a real character", QString(QChar(0x1a)) + QString::fromUtf8("Ω"),
         "\x1a?"},
        {"emoji then a lone surrogate, one byte each", QString::fromUtf8("😀") + QChar(0xD83D),
         "??"},
        {"a lone surrogate then an emoji, one byte each", QChar(0xD83D) + QString::fromUtf8("😀"),
         "??"},
        {"undefined bytes stand for the controls of their number", QString(QChar(0x81)), "\x81"},
        {"a control the code page has no byte for", QString(QChar(0x80)), "?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeAnsi(row.typed), row.bytes);
    }
}

} // namespace
