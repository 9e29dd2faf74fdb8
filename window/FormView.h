#pragma once

#include "Edit.h"
#include "GameView.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

class TAnnouncer;
class TForm1;

// The game's view served by the main window's controls. It keeps the word box's
// text as the game last wrote it, and the box shows those bytes without a copy,
// so a read and a write of the word box cost O(1) unless the player has changed it.
// It also tells a screen reader the outcome of each guess, through the window's announcer.
class FormView : public GameView, private EditBytesSource {
public:
    explicit FormView(TForm1& form);
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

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
    std::string_view EditBytes() const override { return wordBox_; }

    TForm1& form_;
    TAnnouncer* announcer_;
    std::optional<Guess> guess_;
    Text wordBox_;
    QPointer<TEdit> shownIn_; // the word box once it shows wordBox_
    // The word box's revision that wordBox_ holds; none at first.
    std::uint64_t wordBoxRevision_ = std::numeric_limits<std::uint64_t>::max();
};
