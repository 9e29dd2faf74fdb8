#include "AnsiCodePage.h"
#include "ExampleWordList.h"
#include "Guess.h"
#include "MessageBoxes.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class Robustness : public WindowFixture {};

TEST_F(Robustness, pastedMegabyteInTheWordBoxIsPlayedOn) {
    StartWith("kaas");
    Click(form_->TeRadenWoord);
    QApplication::clipboard()->setText(QString(1 << 20, u'x'));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Word().size(), 4u + (1u << 20));
    const auto seen = WithBoxes([&] { Click(form_->ButtonK); }, PressKey(Qt::Key_Return));
    EXPECT_TRUE(seen.empty()) << "a longer box never completes the word";
    EXPECT_EQ(Word().substr(0, 6), "k...xx");
    EXPECT_EQ(Score(), "10");
}

TEST_F(Robustness, typedCharactersOutsideTheCodePageReadBackAsQuestionMarks) {
    StartWith("kaas");
    Click(form_->TeRadenWoord);
    // Puts the insertion point behind the four dots without selecting them, so the typed
    // characters are added and overwrite nothing.
    form_->TeRadenWoord->end(false);
    // What a Greek and then a French keyboard layout deliver.
    for (const char* typed : {"Ω", "é"})
        QTest::sendKeyEvent(QTest::Click, form_->TeRadenWoord, Qt::Key_unknown,
                            QString::fromUtf8(typed), Qt::NoModifier);
    // A right guess rewrites the word's own places and keeps what was typed behind them: "...."
    // becomes ".aa.", followed by '?' for the Greek letter and the single byte E9 for the French
    // one.
    Click(form_->ButtonA);
    EXPECT_EQ(Word(), ".aa.?\xe9");
}

TEST_F(Robustness, binaryGarbageListStartsAndPlays) {
    std::ifstream fixture(RAAD_FIXTURES "/garbage.bin", std::ios::binary);
    std::stringstream bytes;
    bytes << fixture.rdbuf();
    const std::string garbage = bytes.str();
    Start(&garbage);
    EXPECT_EQ(Word(), std::string(GameState.TargetWord.size(), '.'));
    const auto seen = WithBoxes(
        [&] {
            for (TButton* button : form_->LetterButtonsInOrder())
                Click(button);
        },
        PressKey(Qt::Key_Return));
    // Each box is one of the game's two end messages, and the boxes show the state it ended in.
    for (const SeenBox& box : seen)
        EXPECT_TRUE(box.text == DecodeAnsi(SixFaultsMessage) ||
                    box.text == DecodeAnsi(CompletedWordMessage))
            << box.text.toStdString();
    EXPECT_EQ(Score(), std::to_string(GameState.Score));
    EXPECT_EQ(Word().size(), GameState.TargetWord.size());
}

TEST_F(Robustness, nulAndEveryOtherByteSurviveTheWordBox) {
    StartWith("kaas");
    std::string all;
    // The counter is an int because a char can't reach 256, and the loop would then never end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    form_->TeRadenWoord->SetTextBytes(all);
    EXPECT_EQ(Word(), all);
}

// What the folder holds: every name with its size, time and bytes.
std::string Snapshot(const std::filesystem::path& folder) {
    std::ostringstream out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        out << entry.path().filename() << ' ' << entry.file_size() << ' '
            << entry.last_write_time().time_since_epoch().count() << ' ' << file.rdbuf() << '\n';
    }
    return out.str();
}

TEST(Program, aRunWritesNothingToItsFolderOrTheWordList) {
    TempFolder folder;
    CopyExampleWordList(folder.path());
    const std::string before = Snapshot(folder.path());
    const auto folderTime = std::filesystem::last_write_time(folder.path());

    QProcess game;
    game.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    game.start(RAAD_PROGRAM, {});
    ASSERT_TRUE(game.waitForStarted());
    EXPECT_FALSE(game.waitForFinished(1500)) << "the game runs until it is closed";
    game.terminate();
    game.waitForFinished();

    EXPECT_EQ(Snapshot(folder.path()), before);
    EXPECT_EQ(std::filesystem::last_write_time(folder.path()), folderTime);
}

} // namespace
