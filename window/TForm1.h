#pragma once

#include "Button.h"
#include "ControlsView.h"
#include "Edit.h"
#include "Form.h"
#include "GameState.h"
#include "Image.h"
#include "Label.h"

#include <array>

// The accessibility of the program's windows, installed as the first of TForm1's bases: before
// the form is built (see InstallFormAccessibility).
struct ProgramAccessibility {
    ProgramAccessibility();
};

// The game's one window. Its controls come from the layout table; FormCreate
// starts the game before the window is first shown.
class TForm1 : private ProgramAccessibility, public TForm {
public:
    TForm1();
    ~TForm1() override;

    // LetterButtonsInOrder returns its array by value, so an array taken earlier does not follow
    // later changes to these pointers.
    TButton* ButtonA = nullptr;
    TButton* ButtonB = nullptr;
    TButton* ButtonC = nullptr;
    TButton* ButtonD = nullptr;
    TButton* ButtonE = nullptr;
    TButton* ButtonF = nullptr;
    TButton* ButtonG = nullptr;
    TButton* ButtonH = nullptr;
    TButton* ButtonI = nullptr;
    TButton* ButtonJ = nullptr;
    TButton* ButtonK = nullptr;
    TButton* ButtonL = nullptr;
    TButton* ButtonM = nullptr;
    TButton* ButtonN = nullptr;
    TButton* ButtonO = nullptr;
    TButton* ButtonP = nullptr;
    TButton* ButtonQ = nullptr;
    TButton* ButtonR = nullptr;
    TButton* ButtonS = nullptr;
    TButton* ButtonT = nullptr;
    TButton* ButtonU = nullptr;
    TButton* ButtonV = nullptr;
    TButton* ButtonW = nullptr;
    TButton* ButtonX = nullptr;
    TButton* ButtonY = nullptr;
    TButton* ButtonZ = nullptr;
    TEdit* Scorebox = nullptr;
    TEdit* TeRadenWoord = nullptr;
    TImage* Achtergrond = nullptr;
    TLabel* ScoreLabel = nullptr;
    TButton* ButtonSpelregels = nullptr;
    TLabel* NaamSpel = nullptr;
    TEdit* AantalFouten = nullptr;
    TLabel* Label1 = nullptr;

    // All 28 handlers share one signature, so a single pointer-to-member type can hold any of
    // them.
    void FormCreate(TObject* Sender);
    void ButtonAClick(TObject* Sender);
    void ButtonBClick(TObject* Sender);
    void ButtonCClick(TObject* Sender);
    void ButtonDClick(TObject* Sender);
    void ButtonEClick(TObject* Sender);
    void ButtonFClick(TObject* Sender);
    void ButtonGClick(TObject* Sender);
    void ButtonHClick(TObject* Sender);
    void ButtonIClick(TObject* Sender);
    void ButtonJClick(TObject* Sender);
    void ButtonKClick(TObject* Sender);
    void ButtonLClick(TObject* Sender);
    void ButtonMClick(TObject* Sender);
    void ButtonNClick(TObject* Sender);
    void ButtonOClick(TObject* Sender);
    void ButtonPClick(TObject* Sender);
    void ButtonQClick(TObject* Sender);
    void ButtonRClick(TObject* Sender);
    void ButtonSClick(TObject* Sender);
    void ButtonTClick(TObject* Sender);
    void ButtonUClick(TObject* Sender);
    void ButtonVClick(TObject* Sender);
    void ButtonWClick(TObject* Sender);
    void ButtonXClick(TObject* Sender);
    void ButtonYClick(TObject* Sender);
    void ButtonZClick(TObject* Sender);
    void ButtonSpelregelsClick(TObject* Sender);

    // ButtonA first, ButtonZ last.
    std::array<TButton*, LetterCount> LetterButtonsInOrder() const;

private:
    // The letter and the button must belong together; the types cannot check that, so a mismatched
    // pair would compile.
    void LetterClick(char letter, TButton* own);

    ControlsView view_;
};

// The one main window, valid from the start of its construction to its end.
extern TForm1* Form1;

// The two literals join into one string, and the space that ends the first keeps "drukken." and
// "Elke" apart.
inline constexpr char RulesText[] =
    "In dit spel is het de bedoeling dat je het woord raadt door op de letters te drukken. "
    "Elke foute letter word opgeteld en bij 6 fouten is het spel afgelopen. Veel plezier ermee!";
// sizeof also counts the closing null, hence the minus one: 86 and 90 characters make 176, in an
// array of 177. An edit that changes the length stops the build.
static_assert(sizeof RulesText - 1 == 176, "the rules are one paragraph of 176 characters");
