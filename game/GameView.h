#pragma once

#include "GameState.h"

enum TMessageButton { OkButton, YesButton };
enum TFontStyle { fsBold, fsUnderline };

// What the game needs of its window. Every call acts at once and cannot fail.
class GameView {
public:
    GameView() = default;
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;
    virtual ~GameView() = default;

    virtual Text GetWordBoxText() = 0;
    virtual void SetWordBoxText(const Text& text) = 0;
    virtual void SetScoreBoxText(const Text& text) = 0;
    virtual void SetFaultBoxText(const Text& text) = 0;
    // Modal: returns once the player has dismissed the box.
    virtual void ShowInformation(const Text& text, TMessageButton button) = 0;
    // Replaces the caption's whole style set with exactly this style.
    virtual void SetButtonFontStyle(TButton* button, TFontStyle style) = 0;
};
