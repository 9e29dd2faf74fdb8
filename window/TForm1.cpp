#include "TForm1.h"

#include "AccessibleForm.h"
#include "Application.h"
#include "EndSignals.h"
#include "Guess.h"
#include "Handlers.h"
#include "InOutError.h"
#include "Layout.h"
#include "MessageBox.h"
#include "SpokenTexts.h"
#include "StartUp.h"
#include "WordListTrouble.h"

#include <QFile>
#include <cerrno>

TForm1* Form1 = nullptr;

namespace {

// Reads that give way when the program is asked to end, also while the word
// list is a FIFO whose writer stays silent.
class EndableReads : public FileReads {
public:
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (!WaitToRead(fd)) {
            errno = EINTR;
            return -1;
        }
        return FileReads::Read(fd, buffer, size);
    }
    bool Interrupted() override { return EndSignalled(); }
};

// The word list's error, with the box's words for a screen reader of what is wrong.
// Copyable, as everything thrown must be.
// clang-format off
class UnreadableWordList : public EInOutError, public ErrorBoxDescription { // clazy:exclude=copyable-polymorphic
    // clang-format on
public:
    UnreadableWordList(const EInOutError& error, const QString& problem)
        : EInOutError(error), ErrorBoxDescription(problem) {}
};

} // namespace

ProgramAccessibility::ProgramAccessibility() {
    NameScrollBars(
        {QString::fromLatin1(VerticalScrollBarName), QString::fromLatin1(HorizontalScrollBarName)});
    InstallFormAccessibility();
}

TForm1::TForm1() : view_(*this, GameState) {
    Form1 = this;
    BuildLayout(*this);
    FitScrollRangeToControls();
    // Typing as well as the game changes the word box.
    TeRadenWoord->OnChange = [this] { view_.DescribeWordBox(); };
    TeRadenWoord->OnPlayerChange = [this] { view_.Narration().WordBoxTyped(); };
    // An error escaping the creation handler goes to the error box, and the
    // creation of the window completes all the same.
    RunHandler([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

std::array<TButton*, LetterCount> TForm1::LetterButtonsInOrder() const {
    return {ButtonA, ButtonB, ButtonC, ButtonD, ButtonE, ButtonF, ButtonG, ButtonH, ButtonI,
            ButtonJ, ButtonK, ButtonL, ButtonM, ButtonN, ButtonO, ButtonP, ButtonQ, ButtonR,
            ButtonS, ButtonT, ButtonU, ButtonV, ButtonW, ButtonX, ButtonY, ButtonZ};
}

void TForm1::FormCreate(TObject*) {
    EndableReads reads;
    try {
        StartGame(GameState, view_, LetterButtonsInOrder(), reads);
    } catch (const EInOutError& error) {
        // The error box gives the message; the terminal also learns where and what to do,
        // and a screen reader what is wrong, where a sighted player reads the box.
        ReportUnreadableWordList(error);
        const QString problem = WordListProblem(
            error.ErrorCode, error.what(), QFile::decodeName(CurrentFolder().value_or("").c_str()));
        view_.Narration().NoWordList(problem);
        throw UnreadableWordList(error, problem);
    }
}

void TForm1::LetterClick(char letter, TButton* own) {
    // The player hears the outcome once the guess is done, without the focus leaving the letter.
    const Narrator::Guess told(view_.Narration(), GameState, letter);
    GuessLetter(GameState, view_, letter);
    view_.SetButtonFontStyle(own, fsUnderline);
}

void TForm1::ButtonSpelregelsClick(TObject*) {
    view_.ShowInformation(RulesText, OkButton);
}

void TForm1::ButtonAClick(TObject*) {
    LetterClick('a', ButtonA);
}
void TForm1::ButtonBClick(TObject*) {
    LetterClick('b', ButtonB);
}
void TForm1::ButtonCClick(TObject*) {
    LetterClick('c', ButtonC);
}
void TForm1::ButtonDClick(TObject*) {
    LetterClick('d', ButtonD);
}
void TForm1::ButtonEClick(TObject*) {
    LetterClick('e', ButtonE);
}
void TForm1::ButtonFClick(TObject*) {
    LetterClick('f', ButtonF);
}
void TForm1::ButtonGClick(TObject*) {
    LetterClick('g', ButtonG);
}
void TForm1::ButtonHClick(TObject*) {
    LetterClick('h', ButtonH);
}
void TForm1::ButtonIClick(TObject*) {
    LetterClick('i', ButtonI);
}
void TForm1::ButtonJClick(TObject*) {
    LetterClick('j', ButtonJ);
}
void TForm1::ButtonKClick(TObject*) {
    LetterClick('k', ButtonK);
}
void TForm1::ButtonLClick(TObject*) {
    LetterClick('l', ButtonL);
}
void TForm1::ButtonMClick(TObject*) {
    LetterClick('m', ButtonM);
}
void TForm1::ButtonNClick(TObject*) {
    LetterClick('n', ButtonN);
}
void TForm1::ButtonOClick(TObject*) {
    LetterClick('o', ButtonO);
}
void TForm1::ButtonPClick(TObject*) {
    LetterClick('p', ButtonP);
}
void TForm1::ButtonQClick(TObject*) {
    LetterClick('q', ButtonQ);
}
void TForm1::ButtonRClick(TObject*) {
    LetterClick('r', ButtonR);
}
void TForm1::ButtonSClick(TObject*) {
    LetterClick('s', ButtonS);
}
void TForm1::ButtonTClick(TObject*) {
    LetterClick('t', ButtonT);
}
void TForm1::ButtonUClick(TObject*) {
    LetterClick('u', ButtonU);
}
void TForm1::ButtonVClick(TObject*) {
    LetterClick('v', ButtonV);
}
void TForm1::ButtonWClick(TObject*) {
    LetterClick('w', ButtonW);
}
void TForm1::ButtonXClick(TObject*) {
    LetterClick('x', ButtonX);
}
void TForm1::ButtonYClick(TObject*) {
    LetterClick('y', ButtonY);
}
void TForm1::ButtonZClick(TObject*) {
    LetterClick('z', ButtonZ);
}
