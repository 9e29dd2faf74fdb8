#pragma once

#include "Edit.h"
#include "GameView.h"

#include <QPointer>
#include <cstdint>
#include <limits>

class TForm1;

// The game's view served by the main window's controls. It keeps the word box's
// text as the game last wrote it, and the box shows those bytes without a copy,
// so a read and a write of the word box cost O(1) unless the player has changed it.
class FormView : public GameView, private EditBytesSource {
public:
    explicit FormView(TForm1& form) : form_(form) {}
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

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
    std::string_view EditBytes() const override { return wordBox_; }

    TForm1& form_;
    Text wordBox_;
    QPointer<TEdit> shownIn_; // the word box once it shows wordBox_
    // The word box's revision that wordBox_ holds; none at first.
    std::uint64_t wordBoxRevision_ = std::numeric_limits<std::uint64_t>::max();
};
