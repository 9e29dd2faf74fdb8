// GuessLetter and ShowMask through the real window's word box, as words grow, each
// inside a handler as a click runs it, so that the box shows its text once per call;
// and through a plain view, for the game's own part.
#include "Application.h"
#include "BoxesView.h"
#include "Guess.h"
#include "Handlers.h"
#include "TForm1.h"
#include "WordChoice.h"
#include "WordListFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

TForm1* Window() {
    static TForm1* form = [] {
        const auto folder = std::filesystem::temp_directory_path() / "raad-bench-guess";
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::ofstream(WordListFileName) << "kaas\n";
        auto* window = new TForm1;
        window->show();
        return window;
    }();
    return form;
}

// "b" then n - 1 times the letter: guessing it reveals all but one position, so the
// word never completes and no message box interrupts the loop.
Text WordOf(std::int64_t n, char letter = 'a') {
    Text word(static_cast<std::size_t>(n), letter);
    word.SetAt(0, 'b');
    return word;
}

// QLineEdit lays out nothing for a text equal to the one it shows, so the rounds
// through the word box alternate between two words: each round shows a new text,
// as a hit or a new word does in play.
void GuessThroughTheWordBox(benchmark::State& state) {
    TForm1* form = Window();
    ControlsView view(*form);
    const Text words[] = {WordOf(state.range(0), 'a'), WordOf(state.range(0), 'c')};
    const char letters[] = {'a', 'c'};
    view.SetWordBoxText(Text(words[0].size(), '.'));
    std::size_t round = 0;
    for (auto _ : state) {
        GameState.Score = 0;
        GameState.TargetWord = words[round % 2];
        RunHandler([&] { GuessLetter(GameState, view, letters[round % 2]); });
        ++round;
    }
}
BENCHMARK(GuessThroughTheWordBox)->RangeMultiplier(10)->Range(10, 10000000);

void ShowMaskThroughTheWordBox(benchmark::State& state) {
    TForm1* form = Window();
    ControlsView view(*form);
    const Text words[] = {WordOf(state.range(0)), WordOf(state.range(0) - 1)};
    std::size_t round = 0;
    for (auto _ : state) {
        GameState.TargetWord = words[round++ % 2];
        RunHandler([&] {
            view.SetWordBoxText({});
            ShowMask(GameState, view);
        });
    }
}
BENCHMARK(ShowMaskThroughTheWordBox)->RangeMultiplier(10)->Range(10, 10000000);

// The same through a view that only keeps the boxes' texts: the game's own cost,
// without the widget's layout and paint.
void GuessThroughAPlainView(benchmark::State& state) {
    BoxesView view;
    GameState.TargetWord = WordOf(state.range(0));
    view.box = Text(GameState.TargetWord.size(), '.');
    for (auto _ : state) {
        GameState.Score = 0;
        GuessLetter(GameState, view, 'a');
    }
}
BENCHMARK(GuessThroughAPlainView)->RangeMultiplier(10)->Range(10, 10000000);

void ShowMaskThroughAPlainView(benchmark::State& state) {
    BoxesView view;
    GameState.TargetWord = WordOf(state.range(0));
    for (auto _ : state) {
        view.SetWordBoxText({});
        ShowMask(GameState, view);
    }
}
BENCHMARK(ShowMaskThroughAPlainView)->RangeMultiplier(10)->Range(10, 10000000);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    GameState.LetterButtons = Window()->LetterButtonsInOrder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
