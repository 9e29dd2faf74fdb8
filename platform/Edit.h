#pragma once

#include <QLineEdit>
#include <string>

// A single-line edit box with no length limit whose text is a byte string in
// the ANSI code page. Focused other than by the mouse, it selects all its text.
// Up and Down move the insertion point as Left and Right do, and a character
// typed with Alt held types nothing.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);

    std::string TextBytes() const;
    // Replaces the whole text and shows it from its first character.
    void SetTextBytes(const std::string& bytes);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
