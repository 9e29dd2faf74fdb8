#pragma once

#include <QPushButton>
#include <functional>

// A push button: a click, Enter or Space presses it; the arrow keys move the
// focus along the tab order. With the focus it shows a frame of the palette's
// highlight colour all round, on top of the style's own look.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    std::function<void()> OnClick;

    // The caption's whole style: bold, or underlined, which marks a letter that has been tried.
    enum class CaptionStyle { Bold, Underlined };
    void SetCaptionStyle(CaptionStyle style);
    // True while the caption is underlined.
    bool Tried() const { return underlined_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool underlined_ = false;
};
