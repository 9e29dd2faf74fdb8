#pragma once

#include <QLineEdit>
#include <string>

// A single-line edit box with no length limit whose text is a byte string in
// the ANSI code page. Focused other than by the mouse, it selects all its text.
// Up and Down move the insertion point as Left and Right do, and a character
// typed with Alt held types nothing.
//
// The box keeps its bytes itself. Outside a handler a written text shows at
// once; inside one (see EditTextBatch) the widget shows it only when the
// handler ends or a modal box opens, so a text written piece by piece is laid
// out once. Whatever the player types is part of the bytes at once.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);
    ~TEdit() override;

    std::string TextBytes() const;
    // Replaces the whole text and shows it from its first character.
    void SetTextBytes(const std::string& bytes);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend void ShowPendingEditTexts();
    void ShowBytes();
    void TakeWidgetText(const QString& text);

    std::string bytes_;
    bool pending_ = false; // the widget does not show bytes_ yet
    bool showing_ = false; // the widget's text is being set from bytes_
};

// While one exists (RunHandler holds one), written edit box texts wait for
// ShowPendingEditTexts. Nests.
class EditTextBatch {
public:
    EditTextBatch();
    ~EditTextBatch();
    EditTextBatch(const EditTextBatch&) = delete;
    EditTextBatch& operator=(const EditTextBatch&) = delete;
};

// Every edit box whose widget is behind its bytes shows them now.
void ShowPendingEditTexts();
