#include "Narration.h"

#include "Announcer.h"
#include "AnsiCodePage.h"
#include "InOutError.h"
#include "StartUp.h"
#include "WordListFile.h"

#include <QEvent>
#include <QStringList>
#include <exception>
#include <functional>

namespace {

// Screen readers lag behind a fast player on long texts; a box says this many
// characters and then how many more it holds.
constexpr std::size_t SpokenCharacters = 30;
// The pause in the player's typing after which the word box is told.
constexpr int TypingPauseMs = 700;

// A bare blank or comma would vanish among the separators that SpelledBox puts between characters,
// so these get words.
QString SpokenCharacter(char c) {
    // Unsigned, so that byte 200 is numbered 200 also where char is signed. A tab, being
    // unprintable, becomes "teken 9".
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '.':
        return QStringLiteral("punt");
    case ' ':
        return QStringLiteral("spatie");
    case ',':
        return QStringLiteral("komma");
    case '-':
        return QStringLiteral("streepje");
    case '\'':
        return QStringLiteral("apostrof");
    default:
        break;
    }
    if (c >= 'A' && c <= 'Z')
        return QStringLiteral("hoofdletter ") + QChar::fromLatin1(c);
    QString decoded = DecodeAnsi(std::string_view(&c, 1));
    if (decoded.size() != 1 || !decoded.front().isPrint())
        return QStringLiteral("teken %1").arg(byte);
    return decoded;
}

// The early return also keeps the unsigned subtraction from wrapping. For 32 bytes the text is ",
// en nog 2 tekens".
QString Remainder(std::size_t size) {
    if (size <= SpokenCharacters)
        return {};
    return QStringLiteral(", en nog %1 tekens").arg(size - SpokenCharacters);
}

QString Faults(std::int32_t count) {
    return count == 1 ? QStringLiteral("1 fout") : QStringLiteral("%1 fouten").arg(count);
}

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
            // Without this the start would be told again at each return to the window.
            watched->removeEventFilter(this);
            // Runs once control is back in the event loop. Deleting this object before then
            // cancels the call.
            QTimer::singleShot(0, this, tell_);
        }
        return false;
    }

private:
    std::function<void()> tell_;
};

} // namespace

QString SpelledBox(std::string_view bytes) {
    if (bytes.empty())
        return QStringLiteral("leeg");
    QStringList spoken;
    for (std::size_t i = 0; i < bytes.size() && i < SpokenCharacters; ++i)
        spoken << SpokenCharacter(bytes[i]);
    return spoken.join(QStringLiteral(", ")) + Remainder(bytes.size());
}

QString WordBoxDescription(std::string_view bytes) {
    return QStringLiteral("Het te raden woord: ") + SpelledBox(bytes);
}

// A miss gives the score only if the word is complete: a second fault on e gives just "e: niet in
// het woord. 2 fouten."
QString GuessOutcome(char letter, bool hit, std::string_view word, bool complete,
                     std::int32_t score, std::int32_t faults) {
    const QString shown = QChar::fromLatin1(letter);
    const QString scored = QStringLiteral("Score %1.").arg(score);
    if (hit)
        return QStringLiteral("%1: %2. %3").arg(shown, SpelledBox(word), scored);
    QString miss = QStringLiteral("%1: niet in het woord. %2.").arg(shown, Faults(faults));
    if (complete)
        return miss + QStringLiteral(" Woord: %1. %2").arg(SpelledBox(word), scored);
    return miss;
}

QString NewWord(std::size_t letters) {
    return letters == 1 ? QStringLiteral("Nieuw woord, 1 letter.")
                        : QStringLiteral("Nieuw woord, %1 letters.").arg(letters);
}

QString TriedLetter(const QString& caption) {
    return caption + QStringLiteral(", al geprobeerd");
}

QString SpokenMessage(const QString& message) {
    if (message.endsWith(QStringLiteral("...")))
        return message.chopped(3) + QLatin1Char('.');
    return message;
}

QString WordListProblem(int errorCode, const std::string& message, const QString& folder) {
    const QString file = QString::fromLatin1(WordListFileName);
    switch (errorCode) {
    case FileNotFound:
        return QStringLiteral("%1 niet gevonden in %2.").arg(file, folder);
    case InvalidFilename:
        return QStringLiteral("%1 in %2 is geen geldige bestandsnaam.").arg(file, folder);
    case TooManyOpenFiles:
        return QStringLiteral("%1 in %2 kan niet open: te veel open bestanden.").arg(file, folder);
    case FileAccessDenied:
        return QStringLiteral("Geen toegang tot %1 in %2.").arg(file, folder);
    default:
        return QStringLiteral("%1 in %2 kan niet worden gelezen: %3.")
            .arg(file, folder, DecodeAnsi(message));
    }
}

QString NoGame(const QString& problem) {
    return QStringLiteral("Geen woordenlijst, dus geen spel. ") + problem;
}

Narrator::Narrator(QWidget& window, GameView& view, const TGameState& state)
    : announcer_(new TAnnouncer(&window)), view_(view), state_(state),
      startTeller_(new StartTeller(&window, [this] { TellStart(); })) {
    typing_.setSingleShot(true);
    typing_.setInterval(TypingPauseMs);
    QObject::connect(&typing_, &QTimer::timeout, announcer_,
                     [this] { announcer_->Announce(WordBoxDescription(view_.GetWordBoxText())); });
}

// The window owns the teller too, but its callback uses this narrator, so it must go first.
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

// Restarts a running timer: keys at 0 and 500 ms are told once, at 1200 ms.
void Narrator::WordBoxTyped() {
    typing_.start();
}

void Narrator::BeforeMessage() {
    // Before the box, so that a screen reader speaks the outcome first and then the box.
    if (guess_ && !guess_->endedWord) {
        announcer_->Announce(Outcome(*guess_));
        // Keeps a second message in the same guess from repeating the outcome, and makes the
        // destructor tell the next word instead.
        guess_->endedWord = true;
    }
}

// The fault count is taken before the guess runs, since Outcome recognises a miss by its change.
Narrator::Guess::Guess(Narrator& narrator, const TGameState& state, char letter)
    : narrator_(narrator), exceptions_(std::uncaught_exceptions()) {
    narrator_.typing_.stop();
    narrator_.guess_.reset();
    if (GameStarted(state))
        narrator_.guess_ = Told{&state, letter, state.FaultCount, false};
}

// Throws only what announcing throws, and never while the guess itself is throwing.
Narrator::Guess::~Guess() noexcept(false) {
    // Copied and cleared first, so that no guess lingers if it failed or if announcing throws.
    const std::optional<Told> guess = narrator_.guess_;
    narrator_.guess_.reset();
    // Compares with the count at construction, so an exception already in flight back then does
    // not silence this guess.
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
