#pragma once

#include "EditHistory.h"

#include <QClipboard>
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QAccessibleEvent;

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
// out once. Whatever the player types is part of the bytes at once.
//
// Qt's layout costs tens of bytes a character and a relayout at every caret
// blink, so a text far longer than any word (over WholeShownLength) is given to
// QLineEdit only as a window of WindowLength characters around the caret, moved
// as the caret nears its edge. text(), cursorPosition(), selectedText() and the
// other members below speak of the whole text; QLineEdit's own ones of the
// window. Shorter texts are QLineEdit's whole and look and behave exactly as in
// a plain one. In a windowed text, and in a short one that the box has edited
// itself since the last write (a long paste cut short, say), the box does what
// QLineEdit's keys do, on the whole text, with an undo history of its own; its
// accessibility events carry whole-text offsets. Offsets count characters, one a byte: a
// character outside the code page that QLineEdit holds as two UTF-16 units counts
// as one.
class TEdit : public QLineEdit {
public:
    static constexpr qsizetype WholeShownLength = 4096;
    static constexpr qsizetype WindowLength = 2048;

    explicit TEdit(QWidget* parent);
    ~TEdit() override;

    std::string TextBytes() const;
    // The whole text without a copy, valid until the next change of it.
    std::string_view TextView() const;
    // Replaces the whole text and shows it from its first character.
    void SetTextBytes(const std::string& bytes);
    // As SetTextBytes with the source's bytes, read when the widget shows them and by
    // TextBytes, until the next write, the player's change or Release. The source
    // keeps them alive and changes them only with a new call of this.
    void SetTextSource(const EditBytesSource* source);
    // A source about to go: the box keeps a copy of its bytes if it still shows them,
    // or is emptied when there is no memory for one. Safe in a destructor.
    void Release(const EditBytesSource* source) noexcept;
    // Gives the box's own bytes away and reads them from source from now on, which
    // holds the same bytes (taken from the result) before the box reads them again.
    std::string HandOverBytes(const EditBytesSource* source);
    // Changes at every write and at every change of the player's.
    std::uint64_t Revision() const { return revision_; }
    // Raised after every change of the whole text, by a write once it shows and by the player.
    std::function<void()> OnChange;
    // Raised after OnChange when the player made the change (typing, a paste, a cut, a drop).
    std::function<void()> OnPlayerChange;

    // The whole text, the insertion point and the selection in characters of the
    // whole text (one a byte). The anchor is where a selection began; it equals
    // the caret when nothing is selected.
    QString text() const;
    qsizetype Caret() const;
    qsizetype Anchor() const;
    int cursorPosition() const { return static_cast<int>(Caret()); }
    QString selectedText() const;
    // Moves the caret; keepAnchor extends the selection to it.
    void MoveCaret(qsizetype caret, bool keepAnchor = false);
    void setCursorPosition(int caret) { MoveCaret(caret); }
    void SetSelection(qsizetype anchor, qsizetype caret);
    void selectAll() { SetSelection(0, Length()); }
    // Inserts in place of the selection, as typing does.
    void insert(const QString& text);
    // Pastes the clipboard's text in place of the selection: at once when it is this program's,
    // else once its owner has sent it (see RequestClipboardUtf8).
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // The first character of the whole text that QLineEdit holds.
    qsizetype WindowStart() const { return windowed_ ? windowStart_ : 0; }
    // Undo and redo of the box's own history, used while the text is windowed or QLineEdit
    // has nothing left to undo; false when there was nothing.
    bool UndoOwn();
    bool RedoOwn();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Puts a change from the history into the bytes and tells of it.
    void Apply(const EditHistory::Change& change);
    friend void ShowPendingEditTexts();
    using Run = EditHistory::Run;
    qsizetype Length() const { return static_cast<qsizetype>(TextView().size()); }
    // The box, not QLineEdit, keeps the undo history and does what keys do.
    bool OwnHistory() const { return windowed_ || !history_.Empty(); }

    // The bytes, their source and the box's own edits of them (Edit.cpp).
    void MarkPending();
    // The widget shows the bytes, or is about to: off the list ShowPendingEditTexts works.
    void NoLongerPending();
    void ShowBytes();
    void Changed(bool byPlayer);
    QString Decoded(qsizetype from, qsizetype to) const;
    void Splice(qsizetype from, qsizetype count, std::string_view bytes);
    void Replace(qsizetype from, qsizetype to, std::string_view bytes, Run run = Run::Alone);
    void Adopt(std::string whole, qsizetype from, qsizetype to, qsizetype caret);
    void Record(qsizetype from, qsizetype to, qsizetype inserted, Run run);
    void Edited(qsizetype caret, qsizetype from, const QString& removed, qsizetype inserted);
    void PasteUtf8(const QByteArray& utf8, bool qtsOwnPaste);
    void CopySelection(QClipboard::Mode mode = QClipboard::Clipboard);
    void DeleteSelection(Run run = Run::Removal);

    // What QLineEdit holds of the whole text (EditWindow.cpp).
    void ShowWindowAround(qsizetype caret);
    void ShowSelection();
    void TakeWidgetText(const QString& text);
    // sealOnMove: a moved caret or anchor starts a new undo step.
    void TakeWidgetCaret(bool sealOnMove = true);
    void ShowWindowLater();
    void KeepWindowAroundCaret();

    // The keys the box handles itself (EditKeys.cpp).
    void Key(QKeyEvent* event);
    bool HandleWholeTextKey(QKeyEvent* event);
    bool HandleOwnKey(QKeyEvent* event);
    void CopyToPrimary();

    // What the screen reader hears, in whole-text offsets (EditAccessibility.cpp).
    static void InstallAccessibilityFilter();
    static void FilterAccessibility(QAccessibleEvent* event);
    QString Told(qsizetype from, qsizetype to) const;
    void TellWholeText();
    void TellEdited(qsizetype caret, qsizetype from, const QString& removed, qsizetype inserted);
    void TellCaret();
    void Tell(QAccessibleEvent* event);

    EditHistory history_;
    bool muted_ = false;   // QLineEdit's own accessibility events are the window's, not the text's
    bool telling_ = false; // an accessibility event of the box's own, in whole-text offsets

    std::string bytes_;                       // unless source_
    const EditBytesSource* source_ = nullptr; // or null
    std::uint64_t revision_ = 0;
    bool pending_ = false; // the widget does not show bytes_ yet
    bool showing_ = false; // the widget's text is being set from bytes_
    // While windowed_, QLineEdit holds the characters from windowStart_ on, and
    // anchor_ and caret_ are the whole text's; else QLineEdit holds it all.
    bool windowed_ = false;
    qsizetype windowStart_ = 0;
    qsizetype shownLength_ = 0; // whole-text characters in the window
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
};

// Where a QLineEdit's selection began, in its UTF-16 units: its cursor position when nothing
// is selected.
int SelectionAnchor(const QLineEdit& edit);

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
