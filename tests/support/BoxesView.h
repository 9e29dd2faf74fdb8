#pragma once

#include "GameView.h"

// A view that only keeps the boxes' texts and counts the information boxes:
// the game's own work with no window behind it.
class BoxesView : public GameView {
public:
    Text GetWordBoxText() override { return box; }
    void SetWordBoxText(const Text& text) override { box = text; }
    void SetScoreBoxText(const Text& text) override { score = text; }
    void SetFaultBoxText(const Text& text) override { faults = text; }
    void ShowInformation(const Text&, TMessageButton) override { ++messages; }
    void SetButtonFontStyle(TButton* button, TFontStyle) override {
        stylesOfNoButton += button == nullptr;
    }

    Text box, score, faults;
    int messages = 0;
    int stylesOfNoButton = 0; // a style asked for a null button
};
