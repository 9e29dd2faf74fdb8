#pragma once

#include "GameView.h"

class TForm1;

// The game's view served by the main window's controls.
class FormView : public GameView {
public:
    explicit FormView(TForm1& form) : form_(form) {}

    Text GetWordBoxText() override;
    void SetWordBoxText(const Text& text) override;
    void SetScoreBoxText(const Text& text) override;
    void SetFaultBoxText(const Text& text) override;
    void ShowInformation(const Text& text, TMessageButton button) override;
    void SetButtonFontStyle(TButton* button, TFontStyle style) override;

    // Brings the letter buttons' accessible descriptions in line with what the
    // window shows once a guess has ended: each tells whether its letter has
    // been tried, and the focused one also what the three boxes now show.
    void DescribeGuessOutcome();

private:
    TForm1& form_;
};
