#pragma once

#include "GameView.h"

#include <QString>
#include <cstdint>
#include <optional>

class TAnnouncer;
class TForm1;

// The game's view served by the main window's controls. It also tells a
// screen reader the outcome of each guess, through the window's announcer.
class FormView : public GameView {
public:
    explicit FormView(TForm1& form);

    Text GetWordBoxText() override;
    void SetWordBoxText(const Text& text) override;
    void SetScoreBoxText(const Text& text) override;
    void SetFaultBoxText(const Text& text) override;
    // During a guess, the guess's outcome is announced just before the box opens.
    void ShowInformation(const Text& text, TMessageButton button) override;
    void SetButtonFontStyle(TButton* button, TFontStyle style) override;

    // Around one GuessLetter of letter on state: afterwards exactly one
    // announcement has been raised for it, its outcome, or the next word when
    // the guess ended a word. Nothing is announced before a successful start-up.
    // A guess that throws is abandoned: nothing is announced for it, then or later.
    void BeginGuess(const TGameState& state, char letter);
    void EndGuess();
    void AbandonGuess() { guess_.reset(); }

    // The word box's accessible description spells what the box shows now.
    void DescribeWordBox();

private:
    struct Guess {
        const TGameState* state;
        char letter;
        std::int32_t faultsBefore;
        bool endedWord;
    };
    QString GuessOutcome(const Guess& guess);

    TForm1& form_;
    TAnnouncer* announcer_;
    std::optional<Guess> guess_;
};
