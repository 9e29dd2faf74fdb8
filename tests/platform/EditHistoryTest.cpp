#include "EditHistory.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Run = EditHistory::Run;

// What the box does to its text and what it tells its history, on plain values.
struct Op {
    enum Kind { Edit, Select, Undo, Redo } kind;
    qsizetype from = 0;
    qsizetype to = 0;
    std::string bytes;
    Run run = Run::Alone;
};

Op Type(qsizetype at, std::string bytes) {
    return {Op::Edit, at, at, std::move(bytes), Run::Typing};
}
Op TypeOver(qsizetype from, qsizetype to, std::string bytes) {
    return {Op::Edit, from, to, std::move(bytes), Run::Typing};
}
Op Backspace(qsizetype caret) {
    return {Op::Edit, caret - 1, caret, {}, Run::Backspace};
}
Op Delete(qsizetype caret) {
    return {Op::Edit, caret, caret + 1, {}, Run::Delete};
}
Op Remove(qsizetype from, qsizetype to) {
    return {Op::Edit, from, to, {}, Run::Removal};
}
Op Alone(qsizetype from, qsizetype to, std::string bytes) {
    return {Op::Edit, from, to, std::move(bytes), Run::Alone};
}
Op Select(qsizetype anchor, qsizetype caret) {
    return {Op::Select, anchor, caret, {}, Run::Alone};
}
const Op UndoOp{Op::Undo, 0, 0, {}, Run::Alone};
const Op RedoOp{Op::Redo, 0, 0, {}, Run::Alone};

class Box {
public:
    Box(std::string text, std::size_t cap) : text_(std::move(text)), history_(cap) {}

    void Do(const Op& op) {
        switch (op.kind) {
        case Op::Edit:
            history_.Record(op.from, std::string_view(text_).substr(op.from, op.to - op.from),
                            static_cast<qsizetype>(op.bytes.size()), anchor_, caret_, op.run);
            text_.replace(op.from, op.to - op.from, op.bytes);
            anchor_ = caret_ = op.from + static_cast<qsizetype>(op.bytes.size());
            break;
        case Op::Select:
            anchor_ = op.from;
            caret_ = op.to;
            history_.Seal();
            break;
        case Op::Undo:
            Apply(history_.Undo(text_));
            break;
        case Op::Redo:
            Apply(history_.Redo(text_));
            break;
        }
    }
    bool Undo() { return Apply(history_.Undo(text_)); }

    const std::string& Text() const { return text_; }
    std::pair<qsizetype, qsizetype> Selection() const { return {anchor_, caret_}; }
    const EditHistory& History() const { return history_; }

private:
    bool Apply(const std::optional<EditHistory::Change>& change) {
        if (!change)
            return false;
        text_.replace(change->from, change->length, change->bytes);
        anchor_ = change->anchor;
        caret_ = change->caret;
        return true;
    }

    std::string text_;
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    EditHistory history_;
};

struct HistoryCase {
    const char* name;
    std::size_t cap;
    std::string text;
    std::vector<Op> ops;
    std::string after;                     // the text once ops are done
    bool redoable;                         // whether something could be redone then
    std::vector<std::string> undone;       // the text after each undo, till none is left
    std::pair<qsizetype, qsizetype> start; // the selection after the last undo
};

constexpr std::size_t Large = EditHistory::DefaultCapBytes;

TEST(EditHistoryTest, editsJoinAStepAsQLineEditsDoAndTheCapDropsTheOldestSteps) {
    const HistoryCase cases[] = {
        {"characters typed one after the other are one step",
         Large,
         "",
         {Type(0, "a"), Type(1, "b"), Type(2, "c")},
         "abc",
         false,
         {""},
         {0, 0}},
        {"a run of Backspace is one step",
         Large,
         "abcd",
         {Select(4, 4), Backspace(4), Backspace(3)},
         "ab",
         false,
         {"abcd"},
         {4, 4}},
        {"a run of Delete is one step",
         Large,
         "abcd",
         {Select(0, 0), Delete(0), Delete(0)},
         "cd",
         false,
         {"abcd"},
         {0, 0}},
        {"typing after a removed selection joins it and gives the selection back",
         Large,
         "abcd",
         {Select(1, 3), Remove(1, 3), Type(1, "x"), Type(2, "y")},
         "axyd",
         false,
         {"abcd"},
         {1, 3}},
        {"Backspace after a removed selection joins it",
         Large,
         "abcd",
         {Select(1, 3), Remove(1, 3), Backspace(1)},
         "d",
         false,
         {"abcd"},
         {1, 3}},
        {"Delete after a removed selection joins it",
         Large,
         "abcd",
         {Select(3, 1), Remove(1, 3), Delete(1)},
         "a",
         false,
         {"abcd"},
         {3, 1}},
        {"Backspace after typing is a step of its own",
         Large,
         "",
         {Type(0, "a"), Type(1, "b"), Backspace(2)},
         "a",
         false,
         {"ab", ""},
         {0, 0}},
        {"typing after Backspace is a step of its own",
         Large,
         "ab",
         {Select(2, 2), Backspace(2), Type(1, "x")},
         "ax",
         false,
         {"a", "ab"},
         {2, 2}},
        {"Delete after Backspace is a step of its own",
         Large,
         "abc",
         {Select(2, 2), Backspace(2), Delete(1)},
         "a",
         false,
         {"ac", "abc"},
         {2, 2}},
        {"a moved caret ends a run",
         Large,
         "",
         {Type(0, "a"), Select(1, 1), Type(1, "b")},
         "ab",
         false,
         {"a", ""},
         {0, 0}},
        {"typing over a selection starts a step that later typing joins",
         Large,
         "abcd",
         {Select(1, 3), TypeOver(1, 3, "x"), Type(2, "y")},
         "axyd",
         false,
         {"abcd"},
         {1, 3}},
        {"a step of its own joins nothing and ends a run",
         Large,
         "",
         {Type(0, "a"), Alone(1, 1, "b"), Type(2, "c")},
         "abc",
         false,
         {"ab", "a", ""},
         {0, 0}},
        {"the oldest steps go once the cap would be passed",
         4,
         "abcdef",
         {Alone(0, 2, ""), Alone(0, 2, ""), Alone(0, 2, "")},
         "",
         false,
         {"ef", "cdef"},
         {0, 0}},
        {"an edit that removes more than the cap leaves nothing to undo",
         4,
         "abcdef",
         {Alone(0, 1, ""), Alone(0, 5, "")},
         "",
         false,
         {},
         {0, 0}},
        {"redo puts back what undo took",
         Large,
         "ab",
         {Select(2, 2), Backspace(2), UndoOp, RedoOp},
         "a",
         false,
         {"ab"},
         {2, 2}},
        {"an undone step can be redone",
         Large,
         "",
         {Type(0, "a"), Select(1, 1), Type(1, "b"), UndoOp},
         "a",
         true,
         {""},
         {0, 0}},
        {"a new edit clears what could be redone",
         Large,
         "",
         {Type(0, "a"), UndoOp, Type(0, "b")},
         "b",
         false,
         {""},
         {0, 0}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(c.text, c.cap);
        std::string newest = c.text; // the text after the newest edit or redo
        for (const Op& op : c.ops) {
            box.Do(op);
            EXPECT_LE(box.History().KeptBytes(), c.cap);
            if (op.kind == Op::Edit || op.kind == Op::Redo)
                newest = box.Text();
        }
        EXPECT_EQ(box.Text(), c.after);
        EXPECT_EQ(box.History().CanRedo(), c.redoable);
        std::vector<std::string> undone;
        while (box.Undo())
            undone.push_back(box.Text());
        EXPECT_EQ(undone, c.undone);
        EXPECT_EQ(box.Selection(), c.start);
        // Everything undone can be redone, back to the newest text.
        while (box.History().CanRedo())
            box.Do(RedoOp);
        EXPECT_EQ(box.Text(), newest);
    }
}

} // namespace
