#include "Edit.h"

#include "AnsiCodePage.h"
#include "EditWords.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>

namespace {

// Whether Left and Right with a selection go to its edge, as QLineEdit does under most
// keyboard schemes, or move one character from the caret, as under Windows' scheme. Asked of
// a QLineEdit of two characters, both selected.
bool ArrowsGoToSelectionEdge() {
    static const bool toEdge = [] {
        QLineEdit probe;
        probe.setText(QStringLiteral("ab"));
        probe.selectAll();
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &left);
        return probe.cursorPosition() == 0;
    }();
    return toEdge;
}

// Whether a word deletion with a selection deletes just the selection (Qt 6.8, 6.11), or first
// grows it by a word (Qt 6.4). Asked of a QLineEdit holding "ab cd" with "c" selected, the
// caret on the side the key deletes towards: growing would take "cd" or "ab c".
bool WordDeletionTakesSelectionOnly(QKeySequence::StandardKey which) {
    const auto ask = [](QKeySequence::StandardKey key, int anchor, int caret) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
        if (bindings.isEmpty())
            return false;
        QLineEdit probe;
        probe.setText(QStringLiteral("ab cd"));
        probe.setSelection(anchor, caret - anchor);
        const QKeyCombination combination = bindings.front()[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(&probe, &press);
        return probe.text() == QStringLiteral("ab d");
    };
    static const bool forwards = ask(QKeySequence::DeleteEndOfWord, 3, 4);
    static const bool backwards = ask(QKeySequence::DeleteStartOfWord, 4, 3);
    return which == QKeySequence::DeleteEndOfWord ? forwards : backwards;
}

} // namespace

// Keys that this box handles in a text of any length; true when handled here.
bool TEdit::HandleWholeTextKey(QKeyEvent* event) {
    using K = QKeySequence;
    if (event == K::Paste) {
        if (!isReadOnly())
            Paste();
        return true;
    }
    // A long edit of the box's own, or an undone one: QLineEdit has no history of it.
    const bool own =
        !windowed_ && ((event == K::Undo && !QLineEdit::isUndoAvailable() && UndoOwn()) ||
                       (event == K::Redo && !QLineEdit::isRedoAvailable() && RedoOwn()));
    if (own)
        CopyToPrimary();
    return own;
}

// What QLineEdit's keys do, on the whole text, for a windowed box and for one whose undo
// history is the box's own; true when handled here.
bool TEdit::HandleOwnKey(QKeyEvent* event) {
    using K = QKeySequence;
    if (windowed_) {
        TakeWidgetCaret();
    } else {
        anchor_ = Anchor();
        caret_ = Caret();
    }
    const bool editable = !isReadOnly();
    const qsizetype end = Length();
    const auto [from, to] = std::minmax({anchor_, caret_});
    const bool selected = from != to;
    // As QLineEdit deletes a word: the selection grown to there, then what it holds; where
    // Qt then deletes as Delete does, a selection that shrank to nothing leaves the next
    // character to go.
    const auto removeTo = [&](qsizetype caret, bool orNext) {
        MoveCaret(caret, true);
        if (Anchor() != Caret())
            DeleteSelection();
        else if (orNext && caret_ < end)
            Replace(caret_, caret_ + 1, {}, Run::Delete);
    };
    const auto deletesSelection = [&](QKeySequence::StandardKey key) {
        return selected && WordDeletionTakesSelectionOnly(key);
    };
    if (event == K::Undo) {
        if (!UndoOwn() && !windowed_)
            return false;
    } else if (event == K::Redo) {
        if (!RedoOwn() && !windowed_)
            return false;
    } else if (event == K::SelectAll) {
        SetSelection(0, end);
    } else if (event == K::Copy) {
        CopySelection();
    } else if (event == K::Cut) {
        if (editable && selected) {
            CopySelection();
            DeleteSelection();
        }
    } else if (event == K::DeleteEndOfLine) {
        if (editable) {
            SetSelection(caret_, end);
            CopySelection();
            DeleteSelection();
        }
    } else if (event == K::MoveToStartOfLine || event == K::MoveToStartOfBlock) {
        MoveCaret(0);
    } else if (event == K::MoveToEndOfLine || event == K::MoveToEndOfBlock) {
        MoveCaret(end);
    } else if (event == K::SelectStartOfLine || event == K::SelectStartOfBlock) {
        MoveCaret(0, true);
    } else if (event == K::SelectEndOfLine || event == K::SelectEndOfBlock) {
        MoveCaret(end, true);
    } else if (event == K::MoveToNextChar) {
        MoveCaret(selected && ArrowsGoToSelectionEdge() ? to : std::min(caret_ + 1, end));
    } else if (event == K::SelectNextChar) {
        MoveCaret(std::min(caret_ + 1, end), true);
    } else if (event == K::MoveToPreviousChar) {
        MoveCaret(selected && ArrowsGoToSelectionEdge() ? from
                                                        : std::max<qsizetype>(caret_ - 1, 0));
    } else if (event == K::SelectPreviousChar) {
        MoveCaret(std::max<qsizetype>(caret_ - 1, 0), true);
    } else if (event == K::MoveToNextWord) {
        MoveCaret(NextWord(TextView(), caret_));
    } else if (event == K::MoveToPreviousWord) {
        MoveCaret(PreviousWord(TextView(), caret_));
    } else if (event == K::SelectNextWord) {
        MoveCaret(NextWord(TextView(), caret_), true);
    } else if (event == K::SelectPreviousWord) {
        MoveCaret(PreviousWord(TextView(), caret_), true);
    } else if (event == K::Delete) {
        if (editable && selected)
            DeleteSelection();
        else if (editable && caret_ < end)
            Replace(caret_, caret_ + 1, {}, Run::Delete);
    } else if (event == K::DeleteEndOfWord) {
        if (editable && deletesSelection(K::DeleteEndOfWord))
            DeleteSelection();
        else if (editable)
            removeTo(NextWord(TextView(), caret_), true);
    } else if (event == K::DeleteStartOfWord) {
        if (editable && deletesSelection(K::DeleteStartOfWord))
            DeleteSelection();
        else if (editable)
            removeTo(PreviousWord(TextView(), caret_), false);
    } else if (event == K::DeleteCompleteLine) {
        if (editable) {
            SetSelection(0, end);
            CopySelection();
            DeleteSelection();
        }
    } else if (event->key() == Qt::Key_Backspace) {
        // Ctrl with another modifier: Qt 6.4 to 6.11 grow the selection and delete as Delete.
        if (editable && (event->modifiers() & Qt::ControlModifier))
            removeTo(PreviousWord(TextView(), caret_), true);
        else if (editable && selected)
            DeleteSelection();
        else if (editable && caret_ > 0)
            Replace(caret_ - 1, caret_, {}, Run::Backspace);
    } else {
        const QString typed = event->text();
        const bool printable = !typed.isEmpty() && typed.front().isPrint() &&
                               !(event->modifiers() & Qt::ControlModifier);
        if (!printable || !editable)
            return false;
        Replace(from, to, EncodeAnsi(typed), Run::Typing);
        return true; // typing leaves the primary selection as it is
    }
    CopyToPrimary();
    return true;
}

// As QLineEdit does after every key it knows: the selection is the primary selection.
void TEdit::CopyToPrimary() {
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (windowed_)
        CopySelection(QClipboard::Selection);
    else if (QLineEdit::hasSelectedText())
        QGuiApplication::clipboard()->setText(QLineEdit::selectedText(), QClipboard::Selection);
}

void TEdit::Key(QKeyEvent* event) {
    // Alt with a character is an access key, and this box has none to offer.
    if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() &&
        event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    // A character typed into a full short text makes it long: the box types it, as the first
    // step of its own history.
    const bool fills = !event->text().isEmpty() && event->text().front().isPrint() &&
                       Length() - std::abs(Anchor() - Caret()) >= WholeShownLength;
    if (HandleWholeTextKey(event) || ((OwnHistory() || fills) && HandleOwnKey(event))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<ushort>(event->count()));
        Key(&sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }
    Key(event);
}
