#pragma once

#include <QtGlobal>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

// The undo and redo history of an edit box's text, one byte a character. An edit joins the
// newest step where QLineEdit's would: a run of typing, of Backspace or of Delete at the caret,
// also after a removed selection. The oldest steps go once the history would keep more than
// its cap of removed and inserted bytes.
class EditHistory {
public:
    // What later edits may add to a step; Removal is a selection taken away, which any of the
    // first three may follow. After a step of its own (Alone) the next edit starts another.
    enum class Run { Typing, Backspace, Delete, Removal, Alone };

    // What undo or redo does to the text: the length characters at from become bytes, and
    // then the selection runs from anchor to caret.
    struct Change {
        qsizetype from = 0;
        qsizetype length = 0;
        std::string bytes;
        qsizetype anchor = 0;
        qsizetype caret = 0;
    };

    static constexpr std::size_t DefaultCapBytes = std::size_t{64} << 20;

    explicit EditHistory(std::size_t capBytes = DefaultCapBytes) : capBytes_(capBytes) {}

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Empty() const { return undo_.empty() && redo_.empty(); }
    // The bytes the steps keep, at most the cap.
    std::size_t KeptBytes() const { return keptBytes_; }

    void Clear();
    // The next edit starts a step of its own: the caret moved, say.
    void Seal() { sealed_ = true; }
    // An edit at from that took removed away and put inserted characters in, made with the
    // selection from anchor to caret. Clears what could be redone. One that removes more
    // than the cap clears the history: it and the edits before it cannot be undone.
    void Record(qsizetype from, std::string_view removed, qsizetype inserted, qsizetype anchor,
                qsizetype caret, Run run);
    // Undoes the newest step of text, the text as it is now, keeping what it put in for redo;
    // nothing when there is none. The selection is given back as it was before the step.
    std::optional<Change> Undo(std::string_view text);
    // Redoes the newest undone step of text; the caret ends after what it puts in.
    std::optional<Change> Redo(std::string_view text);

private:
    // An edit of the text: while done it keeps what it took away, once undone what it had
    // put in.
    struct Step {
        qsizetype from = 0;
        qsizetype removedLength = 0;
        qsizetype insertedLength = 0;
        std::string kept;
        qsizetype anchorBefore = 0;
        qsizetype caretBefore = 0;
        Run run = Run::Alone;
    };
    // Gives back what step kept, keeping the length characters of text at its start instead.
    std::string Exchange(Step& step, std::string_view text, qsizetype length);

    std::size_t capBytes_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::size_t keptBytes_ = 0;
    bool sealed_ = true; // the next edit starts a step of its own
};
