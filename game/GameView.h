#pragma once

#include "GameState.h"

enum TMessageButton { OkButton, YesButton };
enum TFontStyle { fsBold, fsUnderline };

// What the game needs of its window. Every call acts at once. Any call may
// throw std::bad_alloc when memory runs out; beyond that, only what it says below.
class GameView {
public:
    GameView() = default;
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;
    virtual ~GameView() = default;

    virtual Text GetWordBoxText() = 0;
    // Throws GameInterrupted, the box unchanged, once the program has been asked
    // to end, so that a long mask written one dot at a time stops there.
    virtual void SetWordBoxText(const Text& text) = 0;
    virtual void SetScoreBoxText(const Text& text) = 0;
    virtual void SetFaultBoxText(const Text& text) = 0;
    // Modal: returns once the player has dismissed the box, or once the program
    // has been asked to end while it was open.
    virtual void ShowInformation(const Text& text, TMessageButton button) = 0;
    // Replaces the caption's whole style set with exactly this style.
    virtual void SetButtonFontStyle(TButton* button, TFontStyle style) = 0;
};
