/*
 * Plays one guess and moves on to the next word. The word box itself carries the progress:
 * GuessLetter takes the mask from it, fills in the hits, writes it back and then compares the box
 * with TargetWord. Score and FaultCount live in the shared TGameState, and of these two
 * NextWordReset clears only FaultCount.
 */
#include "Guess.h"

#include "StartUp.h"
#include "WordChoice.h"

#include <limits>

namespace {

std::int32_t AddPoints(std::int32_t score) {
    constexpr std::int32_t Top = std::numeric_limits<std::int32_t>::max();
    // Tested before adding, since signed overflow is undefined: 2147483630 becomes 2147483640, and
    // that becomes 2147483647.
    return score > Top - PointsPerPosition ? Top : score + PointsPerPosition;
}

} // namespace

void GuessLetter(TGameState& state, GameView& view, char letter) {
    // Without a started game there are no buttons to reset and no word to guess.
    if (!GameStarted(state))
        return;

    bool matched = false;
    Text mask = view.GetWordBoxText();
    view.SetWordBoxText({});
    for (std::size_t i = 0; i < state.TargetWord.size(); ++i) {
        if (state.TargetWord[i] != letter)
            continue;
        if (i < mask.size())
            mask.SetAt(i, letter);
        state.Score = AddPoints(state.Score);
        matched = true;
    }
    if (!matched)
        ++state.FaultCount;
    view.SetWordBoxText(mask);
    view.SetScoreBoxText(std::to_string(state.Score));
    view.SetFaultBoxText(std::to_string(state.FaultCount));

    // A box shorter or longer than the word never matches, even with every letter guessed.
    if (view.GetWordBoxText() == state.TargetWord) {
        view.ShowInformation(CompletedWordMessage, OkButton);
        NextWordReset(state, view);
    }
    // The reset above zeroes FaultCount, so a completed word wins over the sixth fault.
    if (state.FaultCount == FaultLimit) {
        view.ShowInformation(SixFaultsMessage, YesButton);
        NextWordReset(state, view);
    }
}

void NextWordReset(TGameState& state, GameView& view) {
    // Emptied first because ShowMask appends to what the box holds.
    view.SetWordBoxText({});
    view.SetFaultBoxText({});
    state.FaultCount = 0;
    state.TargetWord = PickWord(state.WordList);
    ShowMask(state, view);
    for (TButton* button : state.LetterButtons)
        view.SetButtonFontStyle(button, fsBold);
}
