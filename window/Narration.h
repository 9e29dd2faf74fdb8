#pragma once

#include "GameView.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TAnnouncer;
class QWidget;

// What the window tells a screen reader, as texts.

// The form's scroll bars, named by their direction.
inline constexpr char VerticalScrollBarName[] = "Verticale schuifbalk";
inline constexpr char HorizontalScrollBarName[] = "Horizontale schuifbalk";

// The word box letter by letter, as a sighted player reads it: "punt, a, a, punt".
QString SpelledBox(std::string_view bytes);
// The word box's accessible description.
QString WordBoxDescription(std::string_view bytes);
// The outcome of one guess of letter: the word as revealed after a hit, the faults after a miss,
// and after a miss that leaves the word complete (the player typed it) both.
QString GuessOutcome(char letter, bool hit, std::string_view word, bool complete,
                     std::int32_t score, std::int32_t faults);
// "Nieuw woord, 4 letters."
QString NewWord(std::size_t letters);
// A letter button's description once it has been tried: "K, al geprobeerd".
QString TriedLetter(const QString& caption);
// A message as it is read: a trailing "..." is one full stop, which is not read out.
QString SpokenMessage(const QString& message);
// What is wrong with the word list, by the I/O error's code, naming the file and the folder:
// "Lexiwoord.txt niet gevonden in /home/speler/spel."
QString WordListProblem(int errorCode, const std::string& message, const QString& folder);
// Said at the start and at every guess when there is no game: the word list's problem.
QString NoGame(const QString& problem);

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
    void NoWordList(const QString& problem) { noGame_ = NoGame(problem); }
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
