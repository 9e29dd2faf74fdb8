#include "AccessibleText.h"

#include "AnsiCodePage.h"
#include "Edit.h"
#include "TextSpans.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

TextUnit UnitOf(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::CharBoundary:
        return TextUnit::Character;
    case QAccessible::WordBoundary:
        return TextUnit::Word;
    default:
        return TextUnit::Line;
    }
}

// A box that holds only a window of a long text speaks of the whole text through members of
// its own, where QLineEdit's speak of the window; these take the whole text's where the box
// has them.
template <class Box> qsizetype WindowStartOf(const Box& box) {
    if constexpr (requires { box.WindowStart(); })
        return box.WindowStart();
    else
        return 0;
}

// Where the selection began, and the caret; the same when nothing is selected.
template <class Box> std::pair<qsizetype, qsizetype> AnchorAndCaret(const Box& box) {
    if constexpr (requires {
                      box.Anchor();
                      box.Caret();
                  }) {
        return {box.Anchor(), box.Caret()};
    } else {
        const QLineEdit& edit = box;
        return {SelectionAnchor(edit), edit.cursorPosition()};
    }
}

template <class Box> void Select(Box& box, qsizetype anchor, qsizetype caret) {
    if constexpr (requires { box.SetSelection(anchor, caret); })
        box.SetSelection(anchor, caret);
    else
        static_cast<QLineEdit&>(box).setSelection(static_cast<int>(anchor),
                                                  static_cast<int>(caret - anchor));
}

template <class Box> void MoveCaretOf(Box& box, qsizetype caret) {
    if constexpr (requires { box.MoveCaret(caret); })
        box.MoveCaret(caret);
    else
        static_cast<QLineEdit&>(box).setCursorPosition(static_cast<int>(caret));
}

int Count(const QString& text) {
    return static_cast<int>(std::min<qsizetype>(text.size(), std::numeric_limits<int>::max() - 1));
}

// The read-only part that edit boxes and labels share, over the text Whole() gives.
class TextReader : public QAccessibleTextInterface {
public:
    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    QString text(int startOffset, int endOffset) const override {
        const QString whole = Whole();
        const int count = Count(whole);
        const int start = std::clamp(startOffset, 0, count);
        const int end = std::clamp(endOffset == -1 ? count : endOffset, start, count);
        return whole.mid(start, end - start);
    }
    int characterCount() const override { return Count(Whole()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Span(offset, boundary, TextSide::Before, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Span(offset, boundary, TextSide::At, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Span(offset, boundary, TextSide::After, startOffset, endOffset);
    }
    // Plain text, one run from start to end.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const int count = characterCount();
        const bool inside = offset >= 0 && offset <= count;
        *startOffset = inside ? 0 : -1;
        *endOffset = inside ? count : -1;
        return {};
    }
    // Nothing scrolls apart from the caret, which stays where the player left it.
    void scrollToSubstring(int, int) override {}

    // The bounds of the characters from start up to end (exclusive) in screen coordinates, -1
    // standing for the end; time bounded by what the control shows, whatever the offsets.
    QRect RangeRect(int start, int end) const {
        const int count = characterCount();
        start = std::clamp(start, 0, count);
        end = std::clamp(end == -1 ? count : end, start, count);
        return start < end ? ShownRangeRect(start, end) : QRect();
    }

protected:
    virtual QString Whole() const = 0;
    // As RangeRect, for 0 <= start < end <= characterCount().
    virtual QRect ShownRangeRect(int start, int end) const = 0;

private:
    QString Span(int offset, QAccessible::TextBoundaryType boundary, TextSide side,
                 int* startOffset, int* endOffset) const {
        const QString whole = Whole();
        const TextSpan span = FindTextSpan(whole, offset, UnitOf(boundary), side);
        *startOffset = span.start;
        *endOffset = span.end;
        return span.start < 0 ? QString() : whole.mid(span.start, span.end - span.start);
    }
};

class EditAccessible : public QAccessibleWidget,
                       public TextReader,
                       public QAccessibleEditableTextInterface {
public:
private:
    QLineEdit& Box() const { return *static_cast<QLineEdit*>(widget()); }
    // Runs act on the box as a TEdit when it is one, else as a QLineEdit.
    template <class Act> auto OnBox(Act act) const {
        if (auto* box = dynamic_cast<TEdit*>(&Box()))
            return act(*box);
        return act(Box());
    }

public:
    explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}
    using TextReader::text;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return Box().echoMode() == QLineEdit::Normal ? Whole() : QString();
        return QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value && !Box().isReadOnly())
            Replace(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.readOnly = Box().isReadOnly();
        state.editable = !Box().isReadOnly();
        state.passwordEdit = Box().echoMode() != QLineEdit::Normal;
        return state;
    }

    // Caret and selection: the box's own offsets are those of its whole text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = -1;
        const auto [anchor, caret] = OnBox([](const auto& box) { return AnchorAndCaret(box); });
        if (selectionIndex != 0 || anchor == caret)
            return;
        *startOffset = static_cast<int>(std::min(anchor, caret));
        *endOffset = static_cast<int>(std::max(anchor, caret));
    }
    int selectionCount() const override {
        const auto [anchor, caret] = OnBox([](const auto& box) { return AnchorAndCaret(box); });
        return anchor == caret ? 0 : 1;
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            setCursorPosition(cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0)
            return;
        OnBox([&](auto& box) { Select(box, Clamped(startOffset), Clamped(endOffset)); });
    }
    int cursorPosition() const override {
        return static_cast<int>(OnBox([](const auto& box) { return AnchorAndCaret(box); }).second);
    }
    void setCursorPosition(int position) override {
        OnBox([&](auto& box) { MoveCaretOf(box, Clamped(position)); });
    }

    QRect characterRect(int offset) const override {
        // Outside what QLineEdit holds first, without a layout: a range's extents are asked one
        // character at a time.
        const qsizetype windowStart = OnBox([](const auto& box) { return WindowStartOf(box); });
        if (offset < windowStart ||
            offset - windowStart >= CharactersBefore(Box().text(), Box().text().size()))
            return {};
        return RangeRect(offset, offset + 1);
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Box().mapFromGlobal(point);
        if (!Box().rect().contains(local))
            return -1;
        return static_cast<int>(CharactersBefore(Box().text(), Box().cursorPositionAt(local)) +
                                OnBox([](const auto& box) { return WindowStartOf(box); }));
    }

    void deleteText(int startOffset, int endOffset) override {
        if (Clamped(startOffset) < Clamped(endOffset))
            Replace(startOffset, endOffset, QString());
    }
    // Qt's bridge pads what a client sends to the length it names with NULs, which no text on
    // the bus holds: they are left out.
    void insertText(int offset, const QString& text) override {
        qsizetype sent = text.size();
        while (sent > 0 && text[sent - 1].isNull())
            --sent;
        Replace(offset, offset, text.first(sent));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Replace(startOffset, endOffset, text);
    }

protected:
    QRect ShownRangeRect(int start, int end) const override {
        const std::vector<QRect>& rects = ShownRects();
        const int shownStart =
            static_cast<int>(OnBox([](const auto& box) { return WindowStartOf(box); })) + first_;
        // Both within the shown characters, as indexes of rects.
        const std::size_t from = static_cast<std::size_t>(std::max(start, shownStart) - shownStart);
        const std::size_t to =
            end <= shownStart ? 0
                              : std::min(static_cast<std::size_t>(end - shownStart), rects.size());
        QRect local;
        for (std::size_t i = from; i < to; ++i)
            local |= rects[i];
        // What the box shows of them: the last one may reach past its edge.
        local &= Box().rect();
        return local.isEmpty() ? QRect() : QRect(Box().mapToGlobal(local.topLeft()), local.size());
    }
    QString Whole() const override {
        const auto* box = dynamic_cast<const TEdit*>(&Box());
        if (!box)
            return Box().text();
        // Decoded once for each text the box holds.
        if (box->Revision() != revision_) {
            decoded_ = DecodeAnsi(box->TextBytes());
            revision_ = box->Revision();
        }
        return decoded_;
    }

private:
    // As typing does: the range selected, then replaced by text.
    void Replace(int startOffset, int endOffset, const QString& text) {
        if (Box().isReadOnly())
            return;
        const int start = Clamped(startOffset);
        const int end = std::max(Clamped(endOffset), start);
        OnBox([&](auto& box) {
            Select(box, start, end);
            box.insert(text);
        });
    }

    // An offset the box can take: -1 and beyond the end stand for the end.
    int Clamped(int offset) const {
        const int count = characterCount();
        return offset < 0 || offset > count ? count : offset;
    }

    // The rectangles of the characters the box shows, in its own coordinates, laid out from
    // the caret; the same until the text, the caret or the box's size change.
    const std::vector<QRect>& ShownRects() const {
        const QLineEdit& box = Box();
        const QString shown = box.text();
        const QRect caret = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const Layout key{shown.constData(), shown.size(), box.cursorPosition(), caret, box.size()};
        if (key == layout_)
            return rects_;
        layout_ = key;
        rects_.clear();
        const QRect inside = box.contentsRect();
        const QFontMetrics metrics = box.fontMetrics();
        const int caretX = caret.center().x();
        // One rectangle a character, as the offsets count them: a surrogate pair is one.
        const qsizetype caretUnit = std::clamp<qsizetype>(box.cursorPosition(), 0, shown.size());
        const auto isPair = [&](qsizetype unit) {
            return unit + 1 < shown.size() && shown[unit].isHighSurrogate() &&
                   shown[unit + 1].isLowSurrogate();
        };
        std::vector<QRect> left;
        int x = caretX;
        for (qsizetype unit = caretUnit; unit > 0 && x > inside.left();) {
            const qsizetype from = unit >= 2 && isPair(unit - 2) ? unit - 2 : unit - 1;
            const int width = metrics.horizontalAdvance(shown.mid(from, unit - from));
            x -= width;
            left.emplace_back(x, caret.top(), width, caret.height());
            unit = from;
        }
        first_ =
            static_cast<int>(CharactersBefore(shown, caretUnit)) - static_cast<int>(left.size());
        rects_.assign(left.rbegin(), left.rend());
        x = caretX;
        for (qsizetype unit = caretUnit; unit < shown.size() && x < inside.right();) {
            const qsizetype length = isPair(unit) ? 2 : 1;
            const int width = metrics.horizontalAdvance(shown.mid(unit, length));
            rects_.emplace_back(x, caret.top(), width, caret.height());
            x += width;
            unit += length;
        }
        return rects_;
    }

    struct Layout {
        const QChar* data = nullptr;
        qsizetype size = -1;
        int caretPosition = -1;
        QRect caret;
        QSize box;
        bool operator==(const Layout&) const = default;
    };
    mutable std::uint64_t revision_ = std::numeric_limits<std::uint64_t>::max();
    mutable QString decoded_;
    mutable Layout layout_;
    mutable std::vector<QRect> rects_;
    mutable int first_ = 0;
};

class LabelAccessible : public QAccessibleWidget, public TextReader {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    using TextReader::text;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return Whole();
        return QAccessibleWidget::text(type);
    }

    // Nothing to select or edit, and the caret stays at the start.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = -1;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }

protected:
    QRect ShownRangeRect(int, int) const override { return {}; }
    QString Whole() const override {
        const QLabel& label = *static_cast<QLabel*>(widget());
        return label.accessibleName().isEmpty() ? label.text() : label.accessibleName();
    }
};

} // namespace

QAccessibleInterface* NewEditAccessible(QLineEdit* edit) {
    return new EditAccessible(edit);
}

QAccessibleInterface* NewLabelAccessible(QLabel* label) {
    return new LabelAccessible(label);
}

QRect RangeExtents(QAccessibleTextInterface& text, int start, int end) {
    if (auto* ours = dynamic_cast<TextReader*>(&text))
        return ours->RangeRect(start, end);
    const int count = text.characterCount();
    start = std::clamp(start, 0, count);
    end = std::clamp(end == -1 ? count : end, start, count);
    QRect rect;
    for (int i = start; i < end; ++i)
        rect |= text.characterRect(i);
    return rect;
}
