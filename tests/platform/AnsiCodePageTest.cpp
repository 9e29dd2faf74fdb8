#include "AnsiCodePage.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

TEST(PastedText, convertedPieceByPieceReadsAsTheWholeConvertedAtOnce) {
    constexpr qsizetype Piece = 64 * 1024; // the conversion's piece
    struct Row {
        const char* name;
        QByteArray utf8;
    };
    const QByteArray ascii(3 * Piece + 5, 'a');
    const auto across = [&](const char* character) {
        QByteArray text(Piece - 1, 'a');
        return text + character + QByteArray(Piece, 'b') + character;
    };
    const Row rows[] = {
        {"letters only", ascii},
        {"a two-byte character across a piece's end", across("\xc3\xa9")},
        {"a euro sign across a piece's end", across("\xe2\x82\xac")},
        {"a character outside the code page across a piece's end", across("\xf0\x9f\x98\x80")},
        {"a stray continuation byte at a piece's start", QByteArray(Piece, 'a') + "\x80" + "z"},
        {"a lead byte cut off at the end", QByteArray(Piece, 'a') + "\xe2\x82"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string pasted = "vooraf";
        const std::size_t added = AppendAnsiFromUtf8(pasted, row.utf8);
        EXPECT_EQ(pasted, "vooraf" + EncodeAnsi(QString::fromUtf8(row.utf8)));
        EXPECT_EQ(added, pasted.size() - 6);
    }
}

TEST(AnsiCodePage, countsASurrogatePairAsOneCharacterAndALoneHalfAsOne) {
    const QChar high(0xD83D);
    struct Row {
        const char* name;
        QString units;
        std::vector<qsizetype> unitOfEachCharacter; // and of the end
    };
    const Row rows[] = {
        {"no pair", QStringLiteral("kaas"), {0, 1, 2, 3, 4}},
        {"a pair between letters", QString::fromUtf8("x😀y"), {0, 1, 3, 4}},
        {"two pairs", QString::fromUtf8("😀😀"), {0, 2, 4}},
        {"a lone high half, then a pair", high + QString::fromUtf8("😀"), {0, 1, 3}},
        {"a pair, then a lone high half", QString::fromUtf8("😀") + high, {0, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t character = 0; character < row.unitOfEachCharacter.size(); ++character) {
            const qsizetype unit = row.unitOfEachCharacter[character];
            EXPECT_EQ(UnitOf(row.units, static_cast<qsizetype>(character)), unit);
            EXPECT_EQ(CharactersBefore(row.units, unit), static_cast<qsizetype>(character));
        }
        EXPECT_EQ(UnitOf(row.units, 100), row.units.size()) << "past the end is the end";
        EXPECT_EQ(CharactersBefore(row.units, -1), 0);
    }
}

} // namespace
