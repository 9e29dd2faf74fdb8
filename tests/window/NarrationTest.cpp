#include "Narrator.h"
#include "SpokenTexts.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(NarrationTest, everyTextIsSaidAsAPlayerHearsIt) {
    struct Case {
        const char* name;
        QString said;
        const char* expected;
    };
    // The calls run while this table is built, before the loop. A few rules it fixes: of 31
    // letters 30 are spelt and the remaining 1 is counted; a hit speaks the score but no misses; a
    // miss speaks its count, "1 fout" but "2 fouten", and adds word and score when the word is
    // complete. Three closing dots shrink to one. Errors 2 to 5 have sentences of their own, while
    // 21 passes on the message it was given.
    const Case cases[] = {
        {"a hidden mask", WordBoxDescription("...."), "Het te raden woord: punt, punt, punt, punt"},
        {"an empty box", WordBoxDescription(""), "Het te raden woord: leeg"},
        {"signs and capitals", SpelledBox("A b-,'"),
         "hoofdletter A, spatie, b, streepje, komma, apostrof"},
        {"a byte that prints nothing", SpelledBox("\x01"), "teken 1"},
        {"a long box", SpelledBox(std::string(31, 'a')),
         "a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, "
         "a, en nog 1 tekens"},
        {"a hit", GuessOutcome('a', true, ".aa.", false, 20, 0), "a: punt, a, a, punt. Score 20."},
        {"a first miss", GuessOutcome('b', false, "....", false, 0, 1),
         "b: niet in het woord. 1 fout."},
        {"a later miss", GuessOutcome('b', false, "....", false, 0, 2),
         "b: niet in het woord. 2 fouten."},
        {"a miss that leaves a typed word complete", GuessOutcome('z', false, "kaas", true, 0, 1),
         "z: niet in het woord. 1 fout. Woord: k, a, a, s. Score 0."},
        {"a new word", NewWord(4), "Nieuw woord, 4 letters."},
        {"a new word of one letter", NewWord(1), "Nieuw woord, 1 letter."},
        {"a tried letter", TriedLetter("K"), "K, al geprobeerd"},
        {"a message with dots", SpokenMessage("Goed geraden! Nu het volgende woord..."),
         "Goed geraden! Nu het volgende woord."},
        {"a message without", SpokenMessage("In dit spel"), "In dit spel"},
        {"a missing list", WordListProblem(2, "File not found", "/home/speler/spel"),
         "Lexiwoord.txt niet gevonden in /home/speler/spel."},
        {"a bad name", WordListProblem(3, "Invalid filename", "/x"),
         "Lexiwoord.txt in /x is geen geldige bestandsnaam."},
        {"too many files", WordListProblem(4, "Too many open files", "/x"),
         "Lexiwoord.txt in /x kan niet open: te veel open bestanden."},
        {"a closed list", WordListProblem(5, "File access denied", "/x"),
         "Geen toegang tot Lexiwoord.txt in /x."},
        {"any other error", WordListProblem(21, "I/O error 21", "/x"),
         "Lexiwoord.txt in /x kan niet worden gelezen: I/O error 21."},
        {"no game", NoGame("Lexiwoord.txt niet gevonden in /x."),
         "Geen woordenlijst, dus geen spel. Lexiwoord.txt niet gevonden in /x."},
    };
    for (const Case& c : cases) {
        // Without the name a failure would not tell which row it came from, as all rows share one
        // comparison.
        SCOPED_TRACE(c.name);
        // The expected text is read as UTF-8 and compared whole, so spaces and punctuation count
        // too.
        EXPECT_EQ(c.said, QString::fromUtf8(c.expected));
    }
}

} // namespace
