/*
 * Checks one guess at a time by comparing the full log of view calls with an expected list, and
 * then the state that is left. The list is put together from parts: the six lines that each guess
 * gives, the message if the word ends, and the calls that begin the next word. Because order
 * counts, the tests also fix that mask, score and faults are written before the word is judged
 * finished or lost.
 */
#include "Guess.h"

#include "FakeView.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// A started game on target, with every later word drawn as nextWord.
struct Game {
    // Sets the state directly and not through StartGame, so the call log is empty when a test
    // begins. The box is given apart from the target, since the player may have typed in it: it
    // can be shorter, longer or already complete.
    Game(const Text& target, const Text& box, const Text& nextWord = "vis") {
        state.WordList.fill(nextWord);
        state.TargetWord = target;
        state.LetterButtons = view.buttons;
        view.wordBox = box;
    }
    TGameState state;
    FakeView view;
};

// What every guess does before its outcome: the mask, the score and the faults
// written back, and the word box read again.
std::vector<std::string> GuessCalls(const Text& boxAfter, int score, int faults) {
    return {"get word",
            "set word ",
            "set word " + std::string(boxAfter),
            "set score " + std::to_string(score),
            "set faults " + std::to_string(faults),
            "get word"};
}

// The messages as FakeView logs them, with the button in front: OK for a completed word, yes for
// six faults.
const std::string CompletedInfo = "info ok Goed geraden! Nu het volgende woord...";
const std::string SixFaultsInfo =
    "info yes Jammer! Je hebt 6 fouten! Ga door met het volgende woord...";

// The calls that begin the next word: both boxes emptied, one dot added at a time by reading the
// box and writing it back, then all letters made bold. For "vis" that is 2 + 3 * 2 + 26 = 34
// lines. No line sets the score, so the score box keeps what the guess wrote.
std::vector<std::string> ResetCalls(const Text& nextWord) {
    std::vector<std::string> calls = {"set word ", "set faults "};
    Text dots;
    for (std::size_t i = 0; i < nextWord.size(); ++i) {
        calls.push_back("get word");
        dots += '.';
        calls.push_back("set word " + std::string(dots));
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        calls.push_back(std::string("style ") + c + " bold");
    return calls;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct GuessCase {
    const char* name;
    Text target;
    Text box;
    char letter;
    Text boxAfter;
    // Added to the score of 100 that the test starts with: ten for each place in the target that
    // holds the letter.
    int points;
    int faults;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case in
// place of the struct's raw bytes.
void PrintTo(const GuessCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases here must neither complete the word nor reach six faults, since the test expects the
// six lines of GuessCalls and nothing after them.
class GuessWithoutOutcome : public testing::TestWithParam<GuessCase> {};

TEST_P(GuessWithoutOutcome, writesMaskScoreAndFaults) {
    const GuessCase& c = GetParam();
    Game game(c.target, c.box);
    game.state.Score = 100;
    GuessLetter(game.state, game.view, c.letter);

    EXPECT_EQ(game.view.calls, GuessCalls(c.boxAfter, 100 + c.points, c.faults));
    EXPECT_EQ(game.state.Score, 100 + c.points);
    EXPECT_EQ(game.state.FaultCount, c.faults);
    EXPECT_EQ(game.state.TargetWord, c.target);
}

// Points follow the target, while writes also depend on the box. With "kaas" and the box "..", the
// letter 's' matches at index 3, past the end of the box, so it scores 10 and changes nothing.
// With the box "x...", the letter 'a' matches at 1 and 2 and gives "xaa." for 20 points, the typed
// 'x' staying.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuessWithoutOutcome,
    testing::Values(
        GuessCase{"revealsEveryPositionOfTheGuessedLetter", "banaan", "......", 'a', ".a.aa.", 30,
                  0},
        GuessCase{"revealedLetterMatchesAndScoresAgain", "banaan", ".a.aa.", 'a', ".a.aa.", 30, 0},
        GuessCase{"absentLetterCountsOneFault", "kaas", "....", 'z', "....", 0, 1},
        GuessCase{"capitalIsNeverRevealedByALowerCaseLetter", "Kaas", "....", 'k', "....", 0, 1},
        GuessCase{"typedCharactersStayWhereNothingMatches", "kaas", "x...", 'a', "xaa.", 20, 0},
        GuessCase{"longerBoxKeepsItsExtraCharacters", "kaas", "......", 'k', "k.....", 10, 0},
        GuessCase{"matchBeyondAShorterBoxScoresButWritesNothing", "kaas", "..", 's', "..", 10, 0},
        GuessCase{"emptyBoxStaysEmptyOnAMatch", "kaas", "", 'a', "", 20, 0},
        GuessCase{"dotInTheWordCountsAsRevealed", "a.b", "...", 'a', "a..", 10, 0}),
    [](const testing::TestParamInfo<GuessCase>& info) { return info.param.name; });

TEST(GuessLetter, completingTheWordShowsOkThenStartsTheNextWord) {
    Game game("kaas", "kaa.", "vis");
    game.state.Score = 30;
    game.state.FaultCount = 2;
    GuessLetter(game.state, game.view, 's');

    // The last letter adds 10 to 30, and the two earlier faults are still written before the reset
    // clears them.
    const auto expected = Concat({GuessCalls("kaas", 40, 2), {CompletedInfo}, ResetCalls("vis")});
    EXPECT_EQ(game.view.calls, expected);
    EXPECT_EQ(game.state.TargetWord, "vis");
    EXPECT_EQ(game.state.FaultCount, 0);
    EXPECT_EQ(game.state.Score, 40);
    EXPECT_EQ(game.view.scoreBox, "40") << "the score box keeps the last score";
    EXPECT_EQ(game.view.faultBox, "");
    EXPECT_EQ(game.view.wordBox, "...");
}

TEST(GuessLetter, sixthFaultShowsYesWithTheWordHiddenThenResets) {
    Game game("kaas", "k...", "ui");
    game.state.FaultCount = 5;
    GuessLetter(game.state, game.view, 'z');

    // The mask is written as "k..." and the message does not name the word.
    const auto expected = Concat({GuessCalls("k...", 0, 6), {SixFaultsInfo}, ResetCalls("ui")});
    EXPECT_EQ(game.view.calls, expected);
    EXPECT_EQ(game.state.FaultCount, 0);
    EXPECT_EQ(game.state.TargetWord, "ui");
}

TEST(GuessLetter, sixClicksOfAnAbsentLetterEndTheWord) {
    Game game("kaas", "....");
    std::vector<std::string> expected;
    for (int click = 1; click <= 6; ++click) {
        GuessLetter(game.state, game.view, 'q');
        expected = Concat({expected, GuessCalls("....", 0, click)});
        // The sixth click has already begun the next word and emptied the fault box, so only the
        // first five counts can be read from it.
        if (click < 6) {
            EXPECT_EQ(game.view.faultBox, std::to_string(click));
        }
    }
    expected = Concat({expected, {SixFaultsInfo}, ResetCalls("vis")});
    EXPECT_EQ(game.view.calls, expected);
    EXPECT_EQ(game.state.FaultCount, 0);
}

// Both endings apply here: the box already equals the word, and the absent letter raises the
// faults from 5 to 6. The 6 is still written to its box, but only the completed message follows.
TEST(GuessLetter, completedWordTakesPrecedenceOverTheSixthFault) {
    Game game("kaas", "kaas");
    game.state.FaultCount = 5;
    GuessLetter(game.state, game.view, 'z');

    const auto expected = Concat({GuessCalls("kaas", 0, 6), {CompletedInfo}, ResetCalls("vis")});
    EXPECT_EQ(game.view.calls, expected);
    EXPECT_EQ(game.state.FaultCount, 0);
}

// No letter can match in these words, so the guess costs a fault and the score stays 70. The box
// equals the word all the same, and that completes it.
TEST(GuessLetter, emptyWordCountsAFaultThenIsCompleted) {
    struct Row {
        const char* name;
        Text target;
    };
    for (const Row& row : {Row{"empty word", ""}, Row{"word of dots only", ".."}}) {
        SCOPED_TRACE(row.name);
        const Text dots(row.target.size(), '.');
        Game game(row.target, dots, "vis");
        game.state.Score = 70;
        GuessLetter(game.state, game.view, 'e');
        const auto expected = Concat({GuessCalls(dots, 70, 1), {CompletedInfo}, ResetCalls("vis")});
        EXPECT_EQ(game.view.calls, expected);
        EXPECT_EQ(game.state.Score, 70);
        EXPECT_EQ(game.state.TargetWord, "vis");
    }
}

// The box was full before the click, yet 'k' still earns its 10 points, because scoring comes
// before the comparison with the word.
TEST(GuessLetter, typedWordCompletesAfterTheClickHasScored) {
    Game game("kaas", "kaas");
    GuessLetter(game.state, game.view, 'k');
    const auto expected = Concat({GuessCalls("kaas", 10, 0), {CompletedInfo}, ResetCalls("vis")});
    EXPECT_EQ(game.view.calls, expected);
}

TEST(GuessLetter, scoreSaturatesInsteadOfWrapping) {
    constexpr std::int32_t Top = std::numeric_limits<std::int32_t>::max();
    Game game("aab", "...");
    // Two matches are worth 20, which is 5 more than the room left below the maximum.
    game.state.Score = Top - 15;
    GuessLetter(game.state, game.view, 'a');
    EXPECT_EQ(game.state.Score, Top);
    EXPECT_EQ(game.view.scoreBox, "2147483647");
}

// The first guess fills 999,999 places for 9,999,990 points and leaves the middle dot; the second
// fills that one and brings the score to 10,000,000.
TEST(GuessLetter, revealsAMillionLetterWordAndCompletesIt) {
    constexpr std::size_t Letters = 1000000;
    Text word(Letters, 'a');
    word.SetAt(Letters / 2, 'b');
    Game game(word, Text(Letters, '.'));
    const TWordList words = game.state.WordList;

    GuessLetter(game.state, game.view, 'a');
    Text revealed(Letters, 'a');
    revealed.SetAt(Letters / 2, '.');
    EXPECT_EQ(game.view.wordBox, revealed);
    EXPECT_EQ(game.state.Score, 10 * static_cast<std::int32_t>(Letters - 1));
    EXPECT_EQ(game.state.FaultCount, 0);
    EXPECT_EQ(game.state.TargetWord, word) << "the mask's writes leave the word alone";

    // Leaves only the second guess in the log, to be compared on its own.
    game.view.calls.clear();
    GuessLetter(game.state, game.view, 'b');
    const std::int32_t score = 10 * static_cast<std::int32_t>(Letters);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing the million-letter
    // strings, as EXPECT_EQ would.
    EXPECT_TRUE(game.view.calls ==
                Concat({GuessCalls(word, score, 0), {CompletedInfo}, ResetCalls("vis")}))
        << "the million-letter word completes and the next word begins";
    EXPECT_EQ(game.state.Score, score);
    EXPECT_EQ(game.view.wordBox, "...");
    EXPECT_EQ(game.state.WordList, words);
}

TEST(GuessLetter, doesNothingBeforeASuccessfulStartUp) {
    TGameState state;
    FakeView view;
    GuessLetter(state, view, 'a');
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(state.FaultCount, 0);
    EXPECT_EQ(state.Score, 0);
}

// The letters pass through both endings: k, a and s complete "kaas", then z, q, w, e, r and t are
// six faults on "vis", and the rest are played on the word after that.
TEST(GuessLetter, leavesTheWordListAlone) {
    Game game("kaas", "....", "vis");
    const TWordList before = game.state.WordList;
    for (char letter : std::string("kaszqwertyuiop"))
        GuessLetter(game.state, game.view, letter);
    EXPECT_EQ(game.state.WordList, before);
}

} // namespace
