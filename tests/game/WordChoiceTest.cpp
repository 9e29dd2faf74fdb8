/*
 * Tests how a word is drawn from the list and how its mask is put on screen. PickPosition is fed
 * fixed seeds, while PickWord seeds itself and is judged over many draws. ShowMask runs against a
 * FakeView, whose log of calls shows the order of reads and writes.
 */
#include "WordChoice.h"

#include "FakeView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(PickPosition, isUniformOverAllTwentyFivePositions) {
    // Deterministic seeds, so the bound is fixed and the test cannot flake.
    constexpr int Draws = 100000;
    // Positions start at 1, so slot 0 stays unused and k can index directly.
    std::array<int, WordListSize + 1> counts{};
    for (int seed = 0; seed < Draws; ++seed) {
        const int k = PickPosition(static_cast<std::uint64_t>(seed) * 1000003u);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, WordListSize);
        ++counts[k];
    }
    // 100000 draws over 25 positions give 4000 each, so a count from 3800 to 4200 passes.
    for (int k = 1; k <= WordListSize; ++k)
        EXPECT_NEAR(counts[k], Draws / WordListSize, 200) << "position " << k;
}

TEST(PickWord, returnsACopyOfOneEntryAndCanRepeatIt) {
    TWordList list{};
    for (int k = 0; k < WordListSize; ++k)
        list[k] = "w" + std::to_string(k + 1);
    const TWordList before = list;
    std::set<Text> seen;
    for (int i = 0; i < 2000; ++i) {
        Text word = PickWord(list);
        EXPECT_NE(std::find(list.begin(), list.end(), word), list.end());
        seen.insert(word);
        // If the returned word shared its bytes with an entry, this change would show in the
        // comparison with before.
        word += "changed";
    }
    EXPECT_EQ(list, before);
    EXPECT_GT(seen.size(), 20u) << "the clock seed must vary between calls";
}

TEST(ShowMask, appendsOneDotPerByteOneReadAndWriteAtATime) {
    TGameState state;
    // The space is masked like the letters, so five bytes give five dots.
    state.TargetWord = "ui en";
    FakeView view;
    ShowMask(state, view);
    EXPECT_EQ(view.wordBox, ".....");
    const std::vector<std::string> expected = {
        "get word",     "set word .", "get word",      "set word ..", "get word",
        "set word ...", "get word",   "set word ....", "get word",    "set word .....",
    };
    EXPECT_EQ(view.calls, expected);
}

// Keeps every text written to the word box as the value it was given.
class KeepingView : public FakeView {
public:
    void SetWordBoxText(const Text& text) override {
        writes.push_back(text);
        FakeView::SetWordBoxText(text);
    }
    std::vector<Text> writes;
};

TEST(ShowMask, everyWriteKeepsItsLengthWhileLaterDotsAreAppended) {
    TGameState state;
    state.TargetWord = Text(1000, 'a');
    KeepingView view;
    ShowMask(state, view);
    ASSERT_EQ(view.writes.size(), 1000u);
    for (std::size_t i = 0; i < view.writes.size(); ++i)
        ASSERT_EQ(view.writes[i], Text(i + 1, '.')) << "write " << i + 1;
    EXPECT_EQ(view.wordBox, Text(1000, '.'));
}

TEST(ShowMask, emptyWordLeavesTheBoxUntouched) {
    TGameState state;
    FakeView view;
    ShowMask(state, view);
    // The log holds reads too, so not even a read of the box is allowed.
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.wordBox, "");
}

} // namespace
