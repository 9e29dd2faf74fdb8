#pragma once

#include "Edit.h"
#include "GameView.h"
#include "Narrator.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <limits>

class TForm1;

// The game's view served by the main window's controls. It keeps the word box's
// text as the game last wrote it, and the box shows those bytes without a copy,
// so a read and a write of the word box cost O(1) unless the player has changed it.
// Its narrator tells a screen reader what happens.
class ControlsView : public GameView, private EditBytesSource {
public:
    explicit ControlsView(TForm1& form, const TGameState& state = GameState);
    ~ControlsView();
    ControlsView(const ControlsView&) = delete;
    ControlsView& operator=(const ControlsView&) = delete;

    Text GetWordBoxText() override;
    void SetWordBoxText(const Text& text) override;
    void SetScoreBoxText(const Text& text) override;
    void SetFaultBoxText(const Text& text) override;
    // During a guess, the guess's outcome is told just before the box opens.
    void ShowInformation(const Text& text, TMessageButton button) override;
    void SetButtonFontStyle(TButton* button, TFontStyle style) override;

    Narrator& Narration() { return narrator_; }

    // The word box's accessible description spells what the box shows now.
    void DescribeWordBox();

private:
    std::string_view EditBytes() const override { return wordBox_; }

    TForm1& form_;
    Narrator narrator_;
    Text wordBox_;
    QPointer<TEdit> shownIn_; // the word box once it shows wordBox_
    // The word box's revision that wordBox_ holds; none at first.
    std::uint64_t wordBoxRevision_ = std::numeric_limits<std::uint64_t>::max();
};
