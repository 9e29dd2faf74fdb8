/*
 * Lets the game's tests run without a window: a test can compare the whole call sequence with a
 * list of strings, or look only at what the boxes and button styles ended up as. Text that a test
 * puts in wordBox plays the part of what the player typed, and a write is seen by the next read.
 */
#pragma once

#include "FakeButtons.h"
#include "GameView.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// Records every call as a line of text and keeps the boxes as plain strings.
class FakeView : public GameView {
public:
    Text GetWordBoxText() override {
        calls.push_back("get word");
        return wordBox;
    }
    void SetWordBoxText(const Text& text) override {
        calls.push_back("set word " + std::string(text));
        wordBox = text;
    }
    void SetScoreBoxText(const Text& text) override {
        calls.push_back("set score " + std::string(text));
        scoreBox = text;
    }
    void SetFaultBoxText(const Text& text) override {
        calls.push_back("set faults " + std::string(text));
        faultBox = text;
    }
    void ShowInformation(const Text& text, TMessageButton button) override {
        calls.push_back(std::string(button == OkButton ? "info ok " : "info yes ") +
                        std::string(text));
    }
    void SetButtonFontStyle(TButton* button, TFontStyle style) override {
        calls.push_back(std::string("style ") + LetterOf(button) +
                        (style == fsBold ? " bold" : " underline"));
        styles[button] = style;
    }

    char LetterOf(TButton* button) const { return letterButtons.LetterOf(button); }

    Text wordBox, scoreBox, faultBox;
    std::vector<std::string> calls;
    std::map<TButton*, TFontStyle> styles;
    FakeButtons letterButtons;
    // A second name for the pointers inside letterButtons, declared after it so that it binds to a
    // member already built.
    const std::array<TButton*, LetterCount>& buttons = letterButtons.pointers;
};
