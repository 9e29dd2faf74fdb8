#pragma once

#include "GameView.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

class TAnnouncer;
class QWidget;

// Tells a screen reader, through the window's announcer, how each guess went, the start, and
// the word box once the player stops typing into it. It reads the word box through the view.
class Narrator {
public:
    // Tells the start once window is first activated.
    Narrator(QWidget& window, GameView& view, const TGameState& state);
    ~Narrator();
    Narrator(const Narrator&) = delete;
    Narrator& operator=(const Narrator&) = delete;

    // The start could not read the word list, for this reason.
    void NoWordList(const QString& problem);
    // The player changed the word box: its mask is told once the typing has stopped a moment.
    void WordBoxTyped();
    // A message box is about to open: a guess's outcome is told first.
    void BeforeMessage();

    // Around one guess: once it has run, exactly one announcement has been raised for it, its
    // outcome, or the next word when it ended a word, or that there is no game. A guess that
    // throws is told nothing, then or later.
    class Guess {
    public:
        Guess(Narrator& narrator, const TGameState& state, char letter);
        ~Guess() noexcept(false);
        Guess(const Guess&) = delete;
        Guess& operator=(const Guess&) = delete;

    private:
        Narrator& narrator_;
        int exceptions_;
    };

private:
    struct Told {
        const TGameState* state;
        char letter;
        std::int32_t faultsBefore;
        bool endedWord;
    };
    void TellStart();
    QString Outcome(const Told& guess);

    TAnnouncer* announcer_;
    GameView& view_;
    const TGameState& state_;
    QString noGame_;
    std::optional<Told> guess_;
    QTimer typing_;
    QObject* startTeller_;
};
