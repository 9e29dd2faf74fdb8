#include "Narrator.h"

#include "Announcer.h"
#include "SpokenTexts.h"
#include "StartUp.h"

#include <QEvent>
#include <exception>
#include <functional>
#include <utility>

namespace {

// The pause in the player's typing after which the word box is told.
constexpr int TypingPauseMs = 700;

// Tells the start once the window is first active, after what a screen reader says of the
// window and of its focused control.
class StartTeller : public QObject {
public:
    StartTeller(QObject* window, std::function<void()> tell)
        : QObject(window), tell_(std::move(tell)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, tell_);
        }
        return false;
    }

private:
    std::function<void()> tell_;
};

} // namespace

Narrator::Narrator(QWidget& window, GameView& view, const TGameState& state)
    : announcer_(new TAnnouncer(&window)), view_(view), state_(state),
      startTeller_(new StartTeller(&window, [this] { TellStart(); })) {
    typing_.setSingleShot(true);
    typing_.setInterval(TypingPauseMs);
    QObject::connect(&typing_, &QTimer::timeout, announcer_,
                     [this] { announcer_->Announce(WordBoxDescription(view_.GetWordBoxText())); });
}

Narrator::~Narrator() {
    delete startTeller_;
}

void Narrator::TellStart() {
    if (!GameStarted(state_)) {
        if (!noGame_.isEmpty())
            announcer_->Announce(noGame_);
        return;
    }
    announcer_->Announce(NewWord(view_.GetWordBoxText().size()));
}

void Narrator::NoWordList(const QString& problem) {
    noGame_ = NoGame(problem);
}

void Narrator::WordBoxTyped() {
    typing_.start();
}

void Narrator::BeforeMessage() {
    // Before the box, so that a screen reader speaks the outcome first and then the box.
    if (guess_ && !guess_->endedWord) {
        announcer_->Announce(Outcome(*guess_));
        guess_->endedWord = true;
    }
}

Narrator::Guess::Guess(Narrator& narrator, const TGameState& state, char letter)
    : narrator_(narrator), exceptions_(std::uncaught_exceptions()) {
    narrator_.typing_.stop();
    narrator_.guess_.reset();
    if (GameStarted(state))
        narrator_.guess_ = Told{&state, letter, state.FaultCount, false};
}

// Throws only what announcing throws, and never while the guess itself is throwing.
Narrator::Guess::~Guess() noexcept(false) {
    const std::optional<Told> guess = narrator_.guess_;
    narrator_.guess_.reset();
    if (std::uncaught_exceptions() > exceptions_)
        return;
    if (!guess) {
        if (!narrator_.noGame_.isEmpty())
            narrator_.announcer_->Announce(narrator_.noGame_);
        return;
    }
    if (!guess->endedWord)
        narrator_.announcer_->Announce(narrator_.Outcome(*guess));
    else
        narrator_.announcer_->Announce(NewWord(narrator_.view_.GetWordBoxText().size()));
}

// Said before any reset: the boxes and the state still hold the guess's result.
QString Narrator::Outcome(const Told& guess) {
    const TGameState& state = *guess.state;
    const Text word = view_.GetWordBoxText();
    return GuessOutcome(guess.letter, state.FaultCount == guess.faultsBefore, word,
                        word == state.TargetWord, state.Score, state.FaultCount);
}
