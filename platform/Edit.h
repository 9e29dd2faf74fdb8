#pragma once

#include <QLineEdit>
#include <cstdint>
#include <string>
#include <string_view>

// Bytes that an edit box shows without a copy of its own.
class EditBytesSource {
public:
    EditBytesSource() = default;
    EditBytesSource(const EditBytesSource&) = delete;
    EditBytesSource& operator=(const EditBytesSource&) = delete;

    virtual std::string_view EditBytes() const = 0;

protected:
    ~EditBytesSource() = default;
};

// A single-line edit box with no length limit whose text is a byte string in
// the ANSI code page. Focused other than by the mouse, it selects all its text.
// Up and Down move the insertion point as Left and Right do, and a character
// typed with Alt held types nothing.
//
// The box keeps its bytes itself, or reads them from their source (SetTextSource),
// so a long text changes hands without a copy. Outside a handler a written text shows at
// once; inside one (see EditTextBatch) the widget shows it only when the
// handler ends or a modal box opens, so a text written piece by piece is laid
// out once. Whatever the player types is part of the bytes at once. A text far
// longer than any word is shown without shaping, which halves Qt's cost of it;
// words look as in a plain QLineEdit.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);
    ~TEdit() override;

    std::string TextBytes() const;
    // Replaces the whole text and shows it from its first character.
    void SetTextBytes(const std::string& bytes);
    // As SetTextBytes with the source's bytes, read when the widget shows them and by
    // TextBytes, until the next write, the player's change or Release. The source
    // keeps them alive and changes them only with a new call of this.
    void SetTextSource(const EditBytesSource* source);
    // A source about to go: the box keeps a copy of its bytes if it still shows them.
    void Release(const EditBytesSource* source);
    // Changes at every write and at every change of the player's.
    std::uint64_t Revision() const { return revision_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend void ShowPendingEditTexts();
    void ShowBytes();
    void TakeWidgetText(const QString& text);
    void MarkPending();
    void SetUnshaped(bool unshaped);

    std::string bytes_;                       // unless source_
    const EditBytesSource* source_ = nullptr; // or null
    std::uint64_t revision_ = 0;
    bool pending_ = false;  // the widget does not show bytes_ yet
    bool showing_ = false;  // the widget's text is being set from bytes_
    bool unshaped_ = false; // the font skips shaping, for a text far longer than a word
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
