// The word box against a plain QLineEdit: every key sequence on a text of any length leaves
// the same text, caret, selection, clipboard and primary selection, though the box hands
// Qt only a window of a long text.
#include "AccessibleForm.h"
#include "AnsiCodePage.h"
#include "Edit.h"
#include "MessageBoxes.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Control = Qt::ControlModifier;

// Short words, spaces and separators, a word of 40 % of the text in its middle, then words
// with two spaces between them: word moves stop everywhere but inside the long word.
std::string Text(qsizetype length) {
    static const char* const words[] = {"kaas", "en", "\xe9\xe9n", "broodje-vis", "o.k.",
                                        "\x80", "zo", "(haakjes)", "tand,wiel"};
    const auto longFrom = static_cast<std::size_t>(length * 3 / 10);
    const auto longTo = static_cast<std::size_t>(length * 7 / 10);
    std::string text;
    for (std::size_t i = 0; text.size() < longFrom; ++i)
        text += std::string(words[i % std::size(words)]) + ' ';
    text.resize(longFrom);
    text += ' ';
    while (text.size() < longTo)
        text += static_cast<char>('a' + text.size() % 26);
    for (std::size_t i = 0; text.size() < static_cast<std::size_t>(length); ++i)
        text += "  " + std::string(words[(i * 5) % std::size(words)]);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A place in the text as a share of its length, so that one row fits texts of every length.
qsizetype At(double share, qsizetype length) {
    return static_cast<qsizetype>(std::llround(share * static_cast<double>(length)));
}

struct Outcome {
    std::string text;
    qsizetype caret = 0;
    qsizetype anchor = 0;
    std::string clipboard;
    std::string primary;
    // Qt's redo can leave a plain QLineEdit a selection that starts before its text.
    bool qtFault = false;
};

std::string ClipboardBytes(QClipboard::Mode mode) {
    return EncodeAnsi(QGuiApplication::clipboard()->text(mode));
}

struct Row {
    const char* name;
    double anchor;
    double caret;
    std::vector<Press> keys;
    const char* clipboard = nullptr; // put on the clipboard first
};

class BoxesAgree : public testing::Test {
protected:
    static void Reset(const Row& row) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(row.clipboard ? DecodeAnsi(row.clipboard) : QString("voor"));
        if (clipboard->supportsSelection())
            clipboard->setText("primair", QClipboard::Selection);
    }
    // The word box's Up and Down are Left and Right.
    static void Run(QWidget& box, const Row& row, bool plain = false) {
        box.show();
        box.setFocus(Qt::MouseFocusReason);
        for (const Press& press : row.keys) {
            Qt::Key key = press.key;
            if (plain && (key == Qt::Key_Up || key == Qt::Key_Down))
                key = key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right;
            QTest::keyClick(&box, key, press.modifiers);
            QApplication::processEvents(); // what the box left for later, as between real keys
        }
    }
    static Outcome Finish(std::string text, qsizetype caret, qsizetype anchor) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return {std::move(text), caret, anchor, ClipboardBytes(QClipboard::Clipboard),
                clipboard->supportsSelection() ? ClipboardBytes(QClipboard::Selection) : ""};
    }
    static Outcome Plain(const std::string& text, const Row& row) {
        Reset(row);
        QLineEdit box;
        box.setMaxLength(std::numeric_limits<int>::max());
        box.setText(DecodeAnsi(text));
        const auto length = static_cast<qsizetype>(text.size());
        const auto anchor = static_cast<int>(At(row.anchor, length));
        const auto caret = static_cast<int>(At(row.caret, length));
        if (anchor == caret)
            box.setCursorPosition(caret);
        else
            box.setSelection(anchor, caret - anchor);
        Run(box, row, true);
        const int at = box.cursorPosition();
        const int start = box.selectionStart();
        const qsizetype otherEnd =
            !box.hasSelectedText() ? at : (at == start ? start + box.selectionLength() : start);
        Outcome outcome = Finish(EncodeAnsi(box.text()), at, otherEnd);
        outcome.qtFault = box.hasSelectedText() && start < 0;
        return outcome;
    }
    static Outcome Box(const std::string& text, const Row& row, bool& windowedOnce) {
        Reset(row);
        TEdit box(nullptr);
        box.SetTextBytes(text);
        const auto length = static_cast<qsizetype>(text.size());
        box.SetSelection(At(row.anchor, length), At(row.caret, length));
        windowedOnce = box.QLineEdit::text().size() < length;
        Run(box, row);
        EXPECT_LE(box.QLineEdit::text().size(), 2 * TEdit::WindowLength);
        return Finish(box.TextBytes(), box.Caret(), box.Anchor());
    }
};

TEST_F(BoxesAgree, everyKeySequenceDoesOnALongTextWhatItDoesInAPlainLineEdit) {
    const Row rows[] = {
        // Left and Right with a selection, Up and Down as Left and Right.
        {"Left with all selected", 0, 1, {{Qt::Key_Left}}},
        {"Right with all selected backwards", 1, 0, {{Qt::Key_Right}}},
        {"Shift+Home, then Right, from the end", 1, 1, {{Qt::Key_Home, Shift}, {Qt::Key_Right}}},
        {"Up and Down with a selection", 0.1, 0.9, {{Qt::Key_Up}, {Qt::Key_Down, Shift}}},
        {"Shift+Right from a far anchor", 0.02, 0.5, {{Qt::Key_Right, Shift}, {Qt::Key_Left}}},
        // Word moves inside the long word, across the window's edge, anchors outside it.
        {"Ctrl+Left inside the long word", 0.36, 0.36, {{Qt::Key_Left, Control}}},
        {"Ctrl+Right inside the long word", 0.36, 0.36, {{Qt::Key_Right, Control}}},
        {"Ctrl+Shift+Left with the anchor at the start",
         0,
         0.36,
         {{Qt::Key_Left, Control | Shift}}},
        {"Ctrl+Shift+Right with the anchor at the end",
         1,
         0.64,
         {{Qt::Key_Right, Control | Shift}}},
        {"Ctrl+Left twice among short words",
         0.2,
         0.2,
         {{Qt::Key_Left, Control}, {Qt::Key_Left, Control}, {Qt::Key_Right, Control | Shift}}},
        {"Ctrl+Right among separators",
         0.75,
         0.75,
         {{Qt::Key_Right, Control}, {Qt::Key_Right, Control}, {Qt::Key_Right, Control}}},
        // Word deletion.
        {"Ctrl+Backspace inside the long word", 0.5, 0.5, {{Qt::Key_Backspace, Control}}},
        {"Ctrl+Delete inside the long word", 0.5, 0.5, {{Qt::Key_Delete, Control}}},
        {"Ctrl+Backspace over a selection past the window",
         0.1,
         0.9,
         {{Qt::Key_Backspace, Control}}},
        {"Ctrl+Delete over a selection past the window", 0.9, 0.1, {{Qt::Key_Delete, Control}}},
        {"Ctrl+Backspace at the start", 0, 0, {{Qt::Key_Backspace, Control}}},
        {"Ctrl+Delete over a selection that the word move empties",
         0.7,
         0.7,
         {{Qt::Key_Right, Control}, {Qt::Key_Left, Shift}, {Qt::Key_Delete, Control}}},
        {"Ctrl+Backspace among short words",
         0.8,
         0.8,
         {{Qt::Key_Backspace, Control}, {Qt::Key_Backspace, Control}}},
        // Ctrl+Shift+Backspace is no standard key: Qt grows the selection and deletes as Delete.
        {"Ctrl+Shift+Backspace at the start", 0, 0, {{Qt::Key_Backspace, Control | Shift}}},
        {"Ctrl+Shift+Backspace over a selection that the word move empties",
         0.7,
         0.7,
         {{Qt::Key_Left, Control}, {Qt::Key_Right, Shift}, {Qt::Key_Backspace, Control | Shift}}},
        {"Ctrl+Shift+Backspace over a selection past the window",
         0.9,
         0.1,
         {{Qt::Key_Backspace, Control | Shift}}},
        // Undo and redo.
        {"x, then Ctrl+Z at the end", 1, 1, {{Qt::Key_X}, {Qt::Key_Z, Control}}},
        {"End, x, then Ctrl+Z", 0, 0, {{Qt::Key_End}, {Qt::Key_X}, {Qt::Key_Z, Control}}},
        {"Shift+Tab's selection, x, then Ctrl+Z", 0, 1, {{Qt::Key_X}, {Qt::Key_Z, Control}}},
        {"typing, then Ctrl+Z and Ctrl+Shift+Z",
         0.5,
         0.5,
         {{Qt::Key_A}, {Qt::Key_B}, {Qt::Key_Z, Control}, {Qt::Key_Z, Control | Shift}}},
        {"typing, a move, typing, then two undos",
         0.5,
         0.5,
         {{Qt::Key_A},
          {Qt::Key_B},
          {Qt::Key_Left},
          {Qt::Key_C},
          {Qt::Key_Z, Control},
          {Qt::Key_Z, Control}}},
        {"typing, Backspace, then undo",
         0.5,
         0.5,
         {{Qt::Key_A},
          {Qt::Key_B},
          {Qt::Key_Backspace},
          {Qt::Key_Backspace},
          {Qt::Key_Backspace},
          {Qt::Key_Z, Control},
          {Qt::Key_Z, Control}}},
        {"Delete three times, then undo",
         0.5,
         0.5,
         {{Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Z, Control}}},
        {"a cut, then undo", 0.1, 0.9, {{Qt::Key_X, Control}, {Qt::Key_Z, Control}}},
        {"a cut, typing, then undo and redo",
         0.1,
         0.9,
         {{Qt::Key_X, Control}, {Qt::Key_Q}, {Qt::Key_Z, Control}, {Qt::Key_Z, Control | Shift}}},
        {"typing over a selection, then undo", 0.9, 0.1, {{Qt::Key_Q}, {Qt::Key_Z, Control}}},
        {"Delete of a selection, then undo", 0.2, 0.6, {{Qt::Key_Delete}, {Qt::Key_Z, Control}}},
        {"a paste, then undo", 0.3, 0.4, {{Qt::Key_V, Control}, {Qt::Key_Z, Control}}, "geplakt"},
        {"a paste, undo, redo",
         0.4,
         0.4,
         {{Qt::Key_V, Control}, {Qt::Key_Z, Control}, {Qt::Key_Z, Control | Shift}},
         "geplakt"},
        {"Ctrl+Backspace, then undo",
         0.5,
         0.5,
         {{Qt::Key_Backspace, Control}, {Qt::Key_Z, Control}}},
        {"everything deleted, then undo", 0, 1, {{Qt::Key_Delete}, {Qt::Key_Z, Control}}},
        {"undo with nothing to undo", 0.2, 0.3, {{Qt::Key_Z, Control}}},
        // Ctrl+Home and Ctrl+End do nothing in a line edit.
        {"Ctrl+Home with a selection", 0.3, 0.6, {{Qt::Key_Home, Control}}},
        {"Ctrl+End", 0.5, 0.5, {{Qt::Key_End, Control}, {Qt::Key_X}}},
        // The primary selection and the clipboard.
        {"Ctrl+A", 0.5, 0.5, {{Qt::Key_A, Control}}},
        {"Shift+Home and Shift+End", 0.5, 0.5, {{Qt::Key_Home, Shift}, {Qt::Key_End, Shift}}},
        {"Ctrl+C of a selection past the window", 0.05, 0.95, {{Qt::Key_C, Control}}},
        {"Ctrl+Insert", 0.95, 0.05, {{Qt::Key_Insert, Control}}},
        {"Shift+Delete cuts", 0.3, 0.7, {{Qt::Key_Delete, Shift}}},
        {"Shift+Insert pastes", 0.3, 0.7, {{Qt::Key_Insert, Shift}}, "ingevoegd"},
        {"Ctrl+V with the clipboard emptied keeps the selection",
         0.3,
         0.7,
         {{Qt::Key_V, Control}},
         ""},
        // Plain keys.
        {"Home, End and typing",
         0.5,
         0.5,
         {{Qt::Key_Home}, {Qt::Key_Q}, {Qt::Key_End}, {Qt::Key_R}}},
        {"Backspace and Delete at the ends",
         0,
         0,
         {{Qt::Key_Backspace},
          {Qt::Key_Delete},
          {Qt::Key_End},
          {Qt::Key_Delete},
          {Qt::Key_Backspace}}},
    };
    for (const qsizetype length : {300, 4'096, 5'000, 9'000, 20'000}) {
        const std::string text = Text(length);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << length << " characters");
            const Outcome plain = Plain(text, row);
            bool windowed = false;
            const Outcome box = Box(text, row, windowed);
            EXPECT_EQ(windowed, length > TEdit::WholeShownLength);
            EXPECT_EQ(box.caret, plain.caret);
            EXPECT_EQ(box.anchor, plain.anchor);
            EXPECT_EQ(box.text.size(), plain.text.size());
            EXPECT_TRUE(box.text == plain.text) << "the texts differ";
            EXPECT_TRUE(box.clipboard == plain.clipboard) << "the clipboards differ";
            EXPECT_TRUE(box.primary == plain.primary)
                << "the primary selections differ: " << box.primary.size() << " "
                << plain.primary.size() << " " << box.primary.substr(0, 20) << " / "
                << plain.primary.substr(0, 20);
        }
    }
    QGuiApplication::clipboard()->clear();
}

bool operator==(const Outcome& a, const Outcome& b) {
    return a.caret == b.caret && a.anchor == b.anchor && a.text == b.text &&
           a.clipboard == b.clipboard && a.primary == b.primary;
}

// Where two texts part, with a few characters of each from there.
std::string FirstDifference(const std::string& box, const std::string& plain) {
    std::size_t at = 0;
    while (at < box.size() && at < plain.size() && box[at] == plain[at])
        ++at;
    if (at == box.size() && at == plain.size())
        return "";
    return ", from " + std::to_string(at) + ": box \"" + box.substr(at, 20) + "\", plain \"" +
           plain.substr(at, 20) + "\"";
}

// Sequences drawn from every key above with a fixed seed, each from a place of its own.
TEST_F(BoxesAgree, randomKeySequencesDoOnALongTextWhatTheyDoInAPlainLineEdit) {
    const Press keys[] = {
        {Qt::Key_Left},
        {Qt::Key_Right},
        {Qt::Key_Left, Shift},
        {Qt::Key_Right, Shift},
        {Qt::Key_Left, Control},
        {Qt::Key_Right, Control},
        {Qt::Key_Left, Control | Shift},
        {Qt::Key_Right, Control | Shift},
        {Qt::Key_Home},
        {Qt::Key_End},
        {Qt::Key_Home, Shift},
        {Qt::Key_End, Shift},
        {Qt::Key_Backspace},
        {Qt::Key_Delete},
        {Qt::Key_Backspace, Control},
        {Qt::Key_Delete, Control},
        {Qt::Key_Z, Control},
        {Qt::Key_Z, Control | Shift},
        {Qt::Key_A, Control},
        {Qt::Key_C, Control},
        {Qt::Key_X, Control},
        {Qt::Key_V, Control},
        {Qt::Key_A},
        {Qt::Key_Space},
        {Qt::Key_Period},
        {Qt::Key_Up, Shift},
        {Qt::Key_Down},
    };
    std::mt19937 draw(29);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(draw() % n); };
    for (const qsizetype length : {5'000, 9'000, 20'000}) {
        const std::string text = Text(length);
        for (int sequence = 0; sequence < 40; ++sequence) {
            Row row{"",
                    static_cast<double>(pick(1001)) / 1000,
                    static_cast<double>(pick(1001)) / 1000,
                    {}};
            if (pick(2) == 0)
                row.anchor = row.caret;
            const std::size_t count = 4 + pick(12);
            for (std::size_t i = 0; i < count; ++i)
                row.keys.push_back(keys[pick(std::size(keys))]);
            std::string name = "sequence " + std::to_string(sequence) + " from " +
                               std::to_string(row.anchor) + "-" + std::to_string(row.caret) + ":";
            for (const Press& press : row.keys)
                name += " " + QKeySequence(press.key | press.modifiers).toString().toStdString();
            bool windowed = false;
            const Outcome whole = Plain(text, row);
            if (whole.qtFault || Box(text, row, windowed) == whole)
                continue;
            // The first keys of the sequence after which the boxes differ.
            Row prefix = row;
            for (std::size_t keep = 1; keep <= row.keys.size(); ++keep) {
                prefix.keys.assign(row.keys.begin(), row.keys.begin() + static_cast<long>(keep));
                const Outcome plain = Plain(text, prefix);
                const Outcome box = Box(text, prefix, windowed);
                if (plain.qtFault)
                    break; // nothing to compare with from here
                if (box == plain)
                    continue;
                SCOPED_TRACE(testing::Message() << name << ", " << length << " characters");
                ADD_FAILURE() << "differs after " << keep << " keys: caret " << box.caret
                              << " (plain " << plain.caret << "), anchor " << box.anchor
                              << " (plain " << plain.anchor << "), text "
                              << (box.text == plain.text ? "same" : "differs") << ", clipboard "
                              << (box.clipboard == plain.clipboard ? "same" : "differs")
                              << ", primary selection "
                              << (box.primary == plain.primary ? "same" : "differs")
                              << FirstDifference(box.text, plain.text);
                break;
            }
        }
    }
    QGuiApplication::clipboard()->clear();
}

// Text events as the accessibility bridge gets them, in the order raised.
std::vector<std::string>* Heard = nullptr;

void Hear(QAccessibleEvent* event) {
    if (!Heard)
        return;
    const auto line = [](const char* what, qsizetype length, int at) {
        return std::string(what) + ' ' + std::to_string(length) + " at " + std::to_string(at);
    };
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        Heard->push_back(line("insert", e->textInserted().size(), e->changePosition()));
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        Heard->push_back(line("remove", e->textRemoved().size(), e->changePosition()));
        break;
    }
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        Heard->push_back(line("remove", e->textRemoved().size(), e->changePosition()));
        Heard->push_back(line("insert", e->textInserted().size(), e->changePosition()));
        break;
    }
    case QAccessible::TextCaretMoved:
        Heard->push_back(
            "caret " +
            std::to_string(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()));
        break;
    default:
        break;
    }
}

TEST(WordBoxTextEvents, carryWholeTextOffsetsAndOnlyRealChanges) {
    struct Row {
        const char* name;
        qsizetype length;
        qsizetype anchor;
        qsizetype caret;
        std::vector<Press> keys;
        std::vector<std::string> changes; // the text events, caret moves left out
    };
    const Row rows[] = {
        {"a letter typed at the end", 20'000, 20'000, 20'000, {{Qt::Key_X}}, {"insert 1 at 20000"}},
        {"a letter typed and undone",
         20'000,
         20'000,
         20'000,
         {{Qt::Key_X}, {Qt::Key_Z, Control}},
         {"insert 1 at 20000", "remove 1 at 20000"}},
        {"Home from the end moves the window, not the text",
         20'000,
         20'000,
         20'000,
         {{Qt::Key_Home}},
         {}},
        {"Right across the window's edge",
         9'000,
         1'530,
         1'530,
         {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}},
         {}},
        {"Backspace in the middle",
         20'000,
         10'000,
         10'000,
         {{Qt::Key_Backspace}},
         {"remove 1 at 9999"}},
        {"typing over a selection past the window",
         20'000,
         100,
         19'000,
         {{Qt::Key_Q}},
         {"remove 18900 at 100", "insert 1 at 100"}},
        {"a paste into the middle",
         20'000,
         15'000,
         15'000,
         {{Qt::Key_V, Control}},
         {"insert 7 at 15000"}},
        {"the text cut to a short one",
         20'000,
         0,
         19'990,
         {{Qt::Key_X, Control}},
         {"remove 19990 at 0"}},
        {"a letter typed into a short text", 300, 120, 120, {{Qt::Key_X}}, {"insert 1 at 120"}},
    };
    InstallFormAccessibility();
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(accessibility, nullptr);
    std::vector<std::string> heard;
    Heard = &heard;
    QAccessible::installUpdateHandler(Hear);
    accessibility->setActive(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QGuiApplication::clipboard()->setText("geplakt");
        TEdit box(nullptr); // its filter goes on top of this test's handler
        box.SetTextBytes(Text(row.length));
        box.show();
        box.setFocus(Qt::MouseFocusReason);
        box.SetSelection(row.anchor, row.caret);
        heard.clear();
        for (const Press& press : row.keys)
            QTest::keyClick(&box, press.key, press.modifiers);
        std::vector<std::string> changes;
        std::string lastCaret;
        for (const std::string& event : heard)
            (event.starts_with("caret") ? lastCaret : changes.emplace_back()) = event;
        EXPECT_EQ(changes, row.changes);
        EXPECT_EQ(lastCaret, "caret " + std::to_string(box.Caret()));
    }
    accessibility->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    Heard = nullptr;
    QGuiApplication::clipboard()->clear();
}

} // namespace
