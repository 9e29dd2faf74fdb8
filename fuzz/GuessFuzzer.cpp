// Plays a sequence of guesses and word box edits against a recording view and
// checks what must always hold: a style only ever for a button, FaultCount 0..5 when a guess
// begins, Score never lower, WordList unchanged, and a fresh mask after every message.
#include "BoxesView.h"
#include "FakeButtons.h"
#include "Guess.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    Text Bytes(std::size_t n) {
        Text text;
        while (n-- > 0 && !Empty())
            text += static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    // One word on every line keeps the next word, and so each run, repeatable.
    TGameState state;
    state.WordList.fill(input.Bytes(input.Byte() % 24));
    state.TargetWord = state.WordList[0];
    static const FakeButtons buttons;
    state.LetterButtons = buttons.pointers;
    if (input.Byte() & 1)
        state.Score = 2147483647 - input.Byte();
    BoxesView view;
    view.box = Text(state.TargetWord.size(), '.');
    const TWordList words = state.WordList;

    while (!input.Empty()) {
        const std::uint8_t action = input.Byte();
        switch (action % 4) {
        case 0: { // the player types or pastes at some position
            std::string box(view.box);
            const std::size_t at = box.empty() ? 0 : input.Byte() % (box.size() + 1);
            box.insert(std::min(at, box.size()), input.Bytes(input.Byte() % 5));
            view.box = std::move(box);
            break;
        }
        case 1: { // the player deletes some characters
            std::string box(view.box);
            const std::size_t at = box.empty() ? 0 : input.Byte() % box.size();
            box.erase(std::min(at, box.size()), input.Byte() % 4);
            view.box = std::move(box);
            break;
        }
        default: { // a letter button
            const char letter = static_cast<char>('a' + input.Byte() % 26);
            Check(state.FaultCount >= 0 && state.FaultCount <= 5);
            const std::int32_t scoreBefore = state.Score;
            const int messagesBefore = view.messages;
            GuessLetter(state, view, letter);
            Check(state.Score >= scoreBefore);
            Check(view.messages - messagesBefore <= 1);
            if (view.messages != messagesBefore)
                Check(view.box == Text(state.TargetWord.size(), '.') && view.faults.empty() &&
                      state.FaultCount == 0);
            else
                Check(view.faults == std::to_string(state.FaultCount));
            Check(view.score == std::to_string(state.Score));
            Check(view.stylesOfNoButton == 0);
        }
        }
    }
    Check(state.WordList == words);
    return 0;
}
