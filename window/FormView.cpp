#include "FormView.h"

#include "Announcer.h"
#include "AnsiCodePage.h"
#include "EndSignals.h"
#include "FormLayout.h"
#include "GameInterrupted.h"
#include "MessageBox.h"
#include "StartUp.h"
#include "TForm1.h"

#include <string_view>

namespace {

// Screen readers lag behind a fast player on long texts; a box says this many
// characters and then how many more it holds.
constexpr std::size_t SpokenCharacters = 30;

// An underlined caption marks a letter that has been tried.
QString LetterDescription(const TButton& button) {
    if (button.font().underline())
        return button.text() + QStringLiteral(", al geprobeerd");
    return DesignedDescription(button);
}

QString SpokenCharacter(char c) {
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

QString Remainder(std::size_t size) {
    if (size <= SpokenCharacters)
        return {};
    return QStringLiteral(", en nog %1 tekens").arg(size - SpokenCharacters);
}

// The word box letter by letter, as a sighted player reads it.
QString SpelledBox(std::string_view bytes) {
    if (bytes.empty())
        return QStringLiteral("leeg");
    QStringList spoken;
    for (std::size_t i = 0; i < bytes.size() && i < SpokenCharacters; ++i)
        spoken << SpokenCharacter(bytes[i]);
    return spoken.join(QStringLiteral(", ")) + Remainder(bytes.size());
}

void Describe(QWidget* control, const QString& description) {
    // Qt announces every change it is given, also an unchanged text.
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

QString Faults(std::int32_t count) {
    return count == 1 ? QStringLiteral("1 fout") : QStringLiteral("%1 fouten").arg(count);
}

} // namespace

FormView::FormView(TForm1& form) : form_(form), announcer_(new TAnnouncer(&form)) {}

FormView::~FormView() {
    if (shownIn_)
        shownIn_->Release(this);
}

Text FormView::GetWordBoxText() {
    TEdit& box = *form_.TeRadenWoord;
    if (box.Revision() != wordBoxRevision_) {
        // The box's bytes move over; the box reads them back from here.
        wordBox_ = Text(box.HandOverBytes(this));
        shownIn_ = &box;
        wordBoxRevision_ = box.Revision();
    }
    return wordBox_;
}

void FormView::SetWordBoxText(const Text& text) {
    // A long mask is written one dot at a time: each write looks whether to stop.
    if (EndSignalled())
        throw GameInterrupted();
    wordBox_ = text;
    if (shownIn_ != form_.TeRadenWoord)
        shownIn_ = form_.TeRadenWoord;
    shownIn_->SetTextSource(this);
    wordBoxRevision_ = shownIn_->Revision();
}

void FormView::SetScoreBoxText(const Text& text) {
    form_.Scorebox->SetTextBytes(std::string(text));
}

void FormView::SetFaultBoxText(const Text& text) {
    form_.AantalFouten->SetTextBytes(std::string(text));
}

void FormView::ShowInformation(const Text& text, TMessageButton button) {
    // Before the box, so that a screen reader speaks the outcome first and then the box.
    if (guess_ && !guess_->endedWord) {
        announcer_->Announce(GuessOutcome(*guess_));
        guess_->endedWord = true;
    }
    ShowInformationBox(DecodeAnsi(text),
                       button == OkButton ? InformationButton::Ok : InformationButton::Yes);
}

void FormView::SetButtonFontStyle(TButton* button, TFontStyle style) {
    QFont font = button->font();
    font.setBold(style == fsBold);
    font.setUnderline(style == fsUnderline);
    button->setFont(font);
    // An underlined caption marks a tried letter; a screen reader says so when
    // the player comes back to it. The outcome of a guess is announced instead.
    Describe(button, LetterDescription(*button));
}

void FormView::BeginGuess(const TGameState& state, char letter) {
    guess_.reset();
    if (GameStarted(state))
        guess_ = Guess{&state, letter, state.FaultCount, false};
}

void FormView::EndGuess() {
    if (!guess_)
        return;
    const Guess guess = *guess_;
    guess_.reset();
    if (!guess.endedWord) {
        announcer_->Announce(GuessOutcome(guess));
        return;
    }
    const std::size_t letters = GetWordBoxText().size();
    announcer_->Announce(letters == 1 ? QStringLiteral("Nieuw woord, 1 letter.")
                                      : QStringLiteral("Nieuw woord, %1 letters.").arg(letters));
}

void FormView::DescribeWordBox() {
    Describe(form_.TeRadenWoord,
             QStringLiteral("Het te raden woord: ") + SpelledBox(form_.TeRadenWoord->TextView()));
}

// Said before any reset: the boxes and the state still hold the guess's result.
QString FormView::GuessOutcome(const Guess& guess) {
    const TGameState& state = *guess.state;
    const QString letter = QChar::fromLatin1(guess.letter);
    const Text word = GetWordBoxText();
    const QString score = QStringLiteral("Score %1.").arg(state.Score);
    if (state.FaultCount == guess.faultsBefore)
        return QStringLiteral("%1: %2. %3").arg(letter, SpelledBox(word), score);
    QString miss =
        QStringLiteral("%1: niet in het woord. %2.").arg(letter, Faults(state.FaultCount));
    // A fault can complete a word the player typed into the box.
    if (word == state.TargetWord)
        return miss + QStringLiteral(" Woord: %1. %2").arg(SpelledBox(word), score);
    return miss;
}
