#include "EditHistory.h"

#include <utility>

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    keptBytes_ = 0;
    sealed_ = true;
}

void EditHistory::Record(qsizetype from, std::string_view removed, qsizetype inserted,
                         qsizetype anchor, qsizetype caret, Run run) {
    for (const Step& undone : redo_)
        keptBytes_ -= undone.kept.size();
    redo_.clear();
    const auto removedLength = static_cast<qsizetype>(removed.size());
    const qsizetype to = from + removedLength;
    const bool joinable = !sealed_ && !undo_.empty() && anchor == caret;
    sealed_ = run == Run::Alone;
    if (joinable) {
        Step& top = undo_.back();
        const bool joins = top.run == run || top.run == Run::Removal;
        const qsizetype end = top.from + top.insertedLength;
        if (joins && run == Run::Typing && removedLength == 0 && from == end) {
            top.insertedLength += inserted;
            top.run = run;
            return;
        }
        if (joins && run == Run::Backspace && top.insertedLength == 0 && to == top.from) {
            top.kept.insert(0, removed);
            top.from = from;
            top.removedLength += removedLength;
            keptBytes_ += removed.size();
            top.run = run;
            return;
        }
        if (joins && run == Run::Delete && top.insertedLength == 0 && from == top.from) {
            top.kept.append(removed);
            top.removedLength += removedLength;
            keptBytes_ += removed.size();
            top.run = run;
            return;
        }
    }
    if (removed.size() > capBytes_) {
        Clear();
        return;
    }
    while (!undo_.empty() && keptBytes_ + removed.size() > capBytes_) {
        keptBytes_ -= undo_.front().kept.size();
        undo_.pop_front();
    }
    Step step;
    step.from = from;
    step.removedLength = removedLength;
    step.insertedLength = inserted;
    step.kept = std::string(removed);
    step.anchorBefore = anchor;
    step.caretBefore = caret;
    step.run = run;
    keptBytes_ += removed.size();
    undo_.push_back(std::move(step));
}

std::string EditHistory::Exchange(Step& step, std::string_view text, qsizetype length) {
    keptBytes_ -= step.kept.size();
    std::string kept = std::move(step.kept);
    step.kept = std::string(
        text.substr(static_cast<std::size_t>(step.from), static_cast<std::size_t>(length)));
    keptBytes_ += step.kept.size();
    return kept;
}

std::optional<EditHistory::Change> EditHistory::Undo(std::string_view text) {
    if (undo_.empty())
        return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Change change;
    change.from = step.from;
    change.length = step.insertedLength;
    change.bytes = Exchange(step, text, step.insertedLength);
    change.anchor = step.anchorBefore;
    change.caret = step.caretBefore;
    redo_.push_back(std::move(step));
    sealed_ = true;
    return change;
}

std::optional<EditHistory::Change> EditHistory::Redo(std::string_view text) {
    if (redo_.empty())
        return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Change change;
    change.from = step.from;
    change.length = step.removedLength;
    change.bytes = Exchange(step, text, step.removedLength);
    change.anchor = change.caret = step.from + step.insertedLength;
    undo_.push_back(std::move(step));
    sealed_ = true;
    return change;
}
