/*
 * Tests reading the word list file into its 25 entries: how bytes become entries, which error
 * comes out of which failure, and how much is read before giving up. Most tests make
 * "Lexiwoord.txt" in a TempFolder, fill the list with "stale" so that untouched entries can be
 * told from emptied ones, read, and compare. Large files and their expected entries are described
 * as Bytes, which WriteFile and Difference walk piece by piece. Failures in the middle of a read
 * come from subclasses of FileReads passed to ReadWordListFile; other failures come from real
 * files, FIFOs, devices and process limits.
 */
#include "WordListFile.h"
#include "InOutError.h"

#include "TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A stretch of bytes, times over.
struct Run {
    std::string bytes;
    std::size_t times = 1;
};

// Bytes kept as runs, so that a case of hundreds of mebibytes costs nothing
// until it runs, and a run of NUL bytes can be a hole in a sparse file.
class Bytes {
public:
    // The constructors are implicit so that a table row can give a literal, a string or a list of
    // runs. A literal ends at its first NUL byte, so bytes with a NUL inside must come as a
    // std::string with its length.
    Bytes(const char* bytes) : runs_{Run{bytes}} {}
    Bytes(std::string bytes) : runs_{Run{std::move(bytes)}} {}
    Bytes(const Text& bytes) : Bytes(std::string(bytes)) {}
    Bytes(std::initializer_list<Run> runs) : runs_(runs) {}
    Bytes(std::vector<Run> runs) : runs_(std::move(runs)) {}

    // Calls use with each run's bytes in pieces of about a mebibyte.
    template <class Use> void ForEachPiece(Use use) const {
        for (const Run& run : runs_) {
            // An empty run has nothing to deliver, and its size would be a division by zero below.
            if (run.bytes.empty())
                continue;
            // A one-byte run gets 1048576 repeats in a piece; a run longer than a mebibyte still
            // gets one.
            const std::size_t perPiece = std::max<std::size_t>(1, (1 << 20) / run.bytes.size());
            const std::size_t pieceSize = std::min(perPiece, run.times) * run.bytes.size();
            std::string piece = run.bytes;
            // Doubles the piece until it is full, with the last step cut to fit: "ab" five times
            // grows from 2 to 4, 8 and 10 bytes.
            while (piece.size() < pieceSize)
                piece.append(piece, 0, std::min(piece.size(), pieceSize - piece.size()));
            // The one piece is reused for each call; only the last call may get a shorter part of
            // it.
            for (std::size_t left = run.times; left > 0;) {
                const std::size_t times = std::min(left, perPiece);
                use(run, std::string_view(piece).substr(0, times * run.bytes.size()));
                left -= times;
            }
        }
    }

private:
    std::vector<Run> runs_;
};

// Writes the runs in order to name, leaving NUL runs as holes, so a file of gigabytes takes little
// disk space where the file system supports that.
void WriteFile(const char* name, const Bytes& bytes) {
    std::ofstream file(name, std::ios::binary);
    std::uintmax_t size = 0;
    bytes.ForEachPiece([&](const Run& run, std::string_view piece) {
        // Only a run whose bytes are a single NUL is skipped over; a NUL inside a longer run is
        // written like other bytes.
        if (run.bytes == std::string(1, '\0'))
            file.seekp(static_cast<std::streamoff>(piece.size()), std::ios::cur);
        else
            file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        size += piece.size();
    });
    file.close();
    // Seeking past the end does not lengthen a file by itself, so a hole at the very end needs
    // this. It comes after close, when the buffered bytes are in the file.
    std::filesystem::resize_file(name, size);
}

// Where entry departs from expected; empty when it holds exactly those bytes.
std::string Difference(const Text& entry, const Bytes& expected) {
    // Counts the expected bytes passed so far. The offset reported is where the differing piece
    // starts, which can lie well before the first wrong byte.
    std::size_t at = 0;
    std::string difference;
    // The start is capped at the entry's size because substr throws beyond it; a short entry then
    // gives a shorter view, which counts as different.
    expected.ForEachPiece([&](const Run&, std::string_view piece) {
        if (difference.empty() &&
            std::string_view(entry).substr(std::min(at, entry.size()), piece.size()) != piece)
            difference = "differs from byte " + std::to_string(at) + " on";
        at += piece.size();
    });
    // Catches an entry that goes on after the expected bytes: "kaasje" against "kaas" matches its
    // only piece, then holds 6 bytes, not 4.
    if (difference.empty() && entry.size() != at)
        difference = "holds " + std::to_string(entry.size()) + " bytes, not " + std::to_string(at);
    if (!difference.empty() && entry.size() <= 100)
        difference += ": \"" + entry + "\"";
    return difference;
}

// Puts the given words at the front and leaves the rest empty. The copy has no bound of its own,
// so first must not be longer than the list.
TWordList List(const std::vector<Text>& first) {
    TWordList list{};
    std::copy(first.begin(), first.end(), list.begin());
    return list;
}

std::vector<Bytes> Entries(const std::vector<Text>& first) {
    return std::vector<Bytes>(first.begin(), first.end());
}

// Numbers the words from 1, as Numbered does, so that Lines(n, end) and Numbered(n) describe the
// same words as file and as entries.
std::string Lines(int count, const std::string& end) {
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "woord" + std::to_string(i) + end;
    return bytes;
}

std::vector<Text> Numbered(int count) {
    std::vector<Text> words;
    for (int i = 1; i <= count; ++i)
        words.push_back("woord" + std::to_string(i));
    return words;
}

std::string Repeat(char byte, std::size_t times) {
    return std::string(times, byte);
}

// Keeps the NUL as a run of its own, the form that WriteFile turns into a hole.
Run Nul(std::size_t times) {
    return {std::string(1, '\0'), times};
}

// Lines of one letter that together fill the budget exactly, then "vis".
Bytes BudgetInSixteenLines() {
    std::vector<Run> runs;
    // Line ends do not count towards the budget: 16 lines of a sixteenth each use it up, so the
    // first byte of "vis" is the one too many.
    for (int line = 0; line < 16; ++line)
        runs.insert(runs.end(), {{"w", WordListBudget / 16}, {"\n"}});
    runs.push_back({"vis\n"});
    return runs;
}

std::vector<Bytes> SixteenBudgetLines() {
    return std::vector<Bytes>(16, Bytes{{"w", WordListBudget / 16}});
}

// OutOfMemory stands for a std::bad_alloc thrown by ReadWordList.
enum class Outcome { Read, OutOfMemory };

struct FileCase {
    const char* name;
    Bytes file;
    // Entries 1, 2, ... After them the entries are empty when the file is read;
    // when memory runs out, the next entry is empty and those after it untouched.
    std::vector<Bytes> entries;
    Outcome outcome = Outcome::Read;
};

// GoogleTest finds this overload by the type of its argument and prints the name instead of the
// object's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadsWordListFile : public testing::TestWithParam<FileCase> {};

TEST_P(ReadsWordListFile, intoItsTwentyFiveEntries) {
    const FileCase& c = GetParam();
    TempFolder folder;
    WriteFile("Lexiwoord.txt", c.file);
    TWordList list;
    // Without old contents, an entry that the reader never touched would look the same as one it
    // had emptied.
    list.fill("stale");
    if (c.outcome == Outcome::Read)
        ReadWordList(list);
    else
        EXPECT_THROW(ReadWordList(list), std::bad_alloc);
    // Three ranges are checked in turn. For entries {"kaas"} with OutOfMemory, entry 1 must be
    // "kaas", entry 2 empty and entries 3 to 25 still "stale"; after a full read, entries 2 to 25
    // must be empty.
    for (std::size_t k = 0; k < list.size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k + 1));
        if (k < c.entries.size())
            EXPECT_EQ(Difference(list[k], c.entries[k]), "");
        else if (c.outcome == Outcome::Read || k == c.entries.size())
            EXPECT_EQ(list[k], "");
        else
            EXPECT_EQ(list[k], "stale");
    }
    if (c.outcome == Outcome::OutOfMemory) {
        // An emptied string may keep its buffer, so the capacity is compared with that of a new
        // Text.
        EXPECT_EQ(list[c.entries.size()].capacity(), Text().capacity())
            << "the entry that ran out gives its memory back";
    }
}

const std::string Thousand(1000, 'x');

// CR is dropped wherever it stands, and Ctrl-Z ends its entry while the rest of its line is passed
// over: "ka", Ctrl-Z, "zout" gives "ka". The long CR run starts two bytes before the end of the
// first read, covers a full chunk and ends two bytes into the next. In the case one byte over the
// budget, "kaas" uses 4 bytes and the NUL line WordListBudget - 3, together WordListBudget + 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsWordListFile,
    testing::Values(
        FileCase{"LfLineEnds", Lines(25, "\n"), Entries(Numbered(25))},
        FileCase{"CrLfLineEnds", Lines(25, "\r\n"), Entries(Numbered(25))},
        FileCase{"NoFinalLineEnd", Lines(24, "\n") + "woord25", Entries(Numbered(25))},
        FileCase{"ThirtyLinesGiveTheFirst25", Lines(30, "\n"), Entries(Numbered(25))},
        FileCase{"TenLinesLeaveTheRestEmpty", Lines(10, "\n"), Entries(Numbered(10))},
        FileCase{"EmptyFile", "", Entries({})},
        FileCase{"BlankLineInTheMiddle", "een\n\ndrie\n", Entries({"een", "", "drie"})},
        FileCase{"LineOfOnlyCrIsBlank", "een\n\r\r\ntwee\n", Entries({"een", "", "twee"})},
        FileCase{"SpacesAndTabsKept", "  kaas \n   \n\tvis\n",
                 Entries({"  kaas ", "   ", "\tvis"})},
        FileCase{"ThousandByteLine", Thousand + "\nkort\n", Entries({Thousand, "kort"})},
        FileCase{"CrInsideALineDropped", "ab\rcd\n", Entries({"abcd"})},
        FileCase{"CapitalsAndHighBytesUnchanged", "Caf\xe9\n\x80\xff\n",
                 Entries({"Caf\xe9", "\x80\xff"})},
        FileCase{"Utf8ByteOrderMarkKept",
                 "\xef\xbb\xbf"
                 "appel\n",
                 Entries({"\xef\xbb\xbf"
                          "appel"})},
        FileCase{"NulBytesKept", std::string("a\0b\n", 4), Entries({std::string("a\0b", 3)})},
        FileCase{"CtrlZAtTheEndChangesNothing", "een\ntwee\n\x1a", Entries({"een", "twee"})},
        FileCase{"CtrlZEndsItsEntryAndItsLine", "ka\x1azout\nvis\n", Entries({"ka", "vis"})},
        FileCase{"LfAtTheEndStartsNoLine", "een\n\n", Entries({"een", ""})},
        FileCase{"CrRunAcrossBothKindsOfChunkBoundary",
                 {{Repeat('a', WordListFirstRead - 2)}, {"\r", WordListChunk + 4}, {"b\r\nvis\n"}},
                 Entries({Repeat('a', WordListFirstRead - 2) + "b", "vis"})},
        FileCase{"SixteenLinesFillTheBudgetAndTheNextWordIsOneByteTooMany", BudgetInSixteenLines(),
                 SixteenBudgetLines(), Outcome::OutOfMemory},
        FileCase{"LineOneByteLongerThanTheBudgetLeaves",
                 {{"kaas\n"}, Nul(WordListBudget - 3), {"\nvis\n"}},
                 Entries({"kaas"}),
                 Outcome::OutOfMemory},
        FileCase{"TwoGigabyteLine",
                 {{"kaas\n"}, Nul(std::size_t{2} << 30), {"\nvis\n"}},
                 Entries({"kaas"}),
                 Outcome::OutOfMemory}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// One byte that ends or changes a line, at a place where one read of the
// file ends and the next begins.
struct LineByte {
    const char* name;
    char byte;
    // The entries for a file of before, this byte, "b\nvis\n".
    std::vector<Text> (*entries)(const Text& before);
};

const LineByte LineBytes[] = {
    {"Lf", '\n',
     [](const Text& before) {
         // LF closes the long entry, and "b" becomes an entry of its own.
         return std::vector<Text>{before, "b", "vis"};
     }},
    {"Cr", '\r',
     [](const Text& before) {
         // CR leaves no trace, so "b" joins the letters before it.
         return std::vector<Text>{before + "b", "vis"};
     }},
    {"CtrlZ", '\x1a',
     [](const Text& before) {
         // Ctrl-Z closes the entry, and "b" is passed over up to the LF.
         return std::vector<Text>{before, "vis"};
     }},
};

// The offset counts from 0, so it is also the number of letters that come before the byte.
struct Boundary {
    const char* name;
    std::size_t offset;
};

// These offsets are on the edges only while the reader asks for WordListFirstRead bytes first and
// WordListChunk bytes after that; if its read sizes change, the cases must follow.
const Boundary Boundaries[] = {
    {"LastByteOfTheFirstRead", WordListFirstRead - 1},
    {"FirstByteOfTheSecondRead", WordListFirstRead},
    {"LastByteOfAFullChunk", WordListFirstRead + WordListChunk - 1},
    {"FirstByteAfterAFullChunk", WordListFirstRead + WordListChunk},
};

void PrintTo(const LineByte& lineByte, std::ostream* os) {
    *os << lineByte.name;
}

void PrintTo(const Boundary& boundary, std::ostream* os) {
    *os << boundary.name;
}

// Each of the three bytes is tried at each of the four offsets, which makes twelve cases.
class LineByteAtAReadBoundary : public testing::TestWithParam<std::tuple<LineByte, Boundary>> {};

TEST_P(LineByteAtAReadBoundary, actsAsAnywhereElse) {
    const auto& [lineByte, boundary] = GetParam();
    const Text before(boundary.offset, 'a');
    TempFolder folder;
    folder.Write("Lexiwoord.txt", std::string(before + lineByte.byte + "b\nvis\n"));
    TWordList list;
    list.fill("stale");
    ReadWordList(list);
    // The expected entries come from the byte alone, whatever the offset, which is the point of
    // the test.
    const std::vector<Text> expected = lineByte.entries(before);
    for (std::size_t k = 0; k < list.size(); ++k)
        EXPECT_EQ(list[k], k < expected.size() ? expected[k] : "") << "entry " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineByteAtAReadBoundary,
    testing::Combine(testing::ValuesIn(LineBytes), testing::ValuesIn(Boundaries)),
    [](const testing::TestParamInfo<LineByteAtAReadBoundary::ParamType>& info) {
        // Gives names such as "LfAsLastByteOfTheFirstRead". GoogleTest wants them unique and made
        // of letters, digits and underscores.
        return std::string(std::get<0>(info.param).name) + "As" + std::get<1>(info.param).name;
    });

struct Failure {
    int code;
    std::string message;
};

// Turns the exception into a value that can be compared or sent through a pipe. Code 0 means that
// the read succeeded; exceptions other than EInOutError pass through.
Failure FailureReading(const char* path) {
    TWordList list{};
    try {
        ReadWordListFile(path, list);
    } catch (const EInOutError& error) {
        return {error.ErrorCode, error.what()};
    }
    return {0, "no error"};
}

constexpr uid_t Nobody = 65534;

// The same read by user nobody, in a child process: root reads any file. No
// failure at all when the child cannot become nobody.
std::optional<Failure> FailureReadingAsNobody(const TempFolder& folder, const char* path) {
    // Nobody must reach the file, or the folder would be what is denied.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::others_exec);
    // The child's result comes back through this pipe, since an object it fills in its own memory
    // is not seen by the parent.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    // The child leaves through _exit on these paths, so it neither runs the parent's exit handlers
    // nor goes on with the remaining tests.
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(1);
        const Failure failure = FailureReading(path);
        // The report is the code, a space and the message, such as "5 File access denied".
        const std::string report = std::to_string(failure.code) + ' ' + failure.message;
        const bool written = ::write(pipeEnds[1], report.data(), report.size()) ==
                             static_cast<ssize_t>(report.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // Reading ends when no write end is open any more, which is why the parent has closed its own
    // copy first. The child is waited for only after that, so it cannot be stuck on a full pipe.
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    // A failed fork also ends up here, after an empty report; a report is parsed only when the
    // child exited with 0.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    // The message has spaces of its own, so only the first one separates it from the code.
    const std::size_t space = report.find(' ');
    return Failure{std::stoi(report.substr(0, space)), report.substr(space + 1)};
}

struct ErrorCase {
    const char* name;
    // Makes the folder; the read then goes to "Lexiwoord.txt" or to path.
    void (*setUp)(TempFolder& folder);
    int code;
    const char* message;
    const char* path = "Lexiwoord.txt";
    // Matters only when the tests run as root; any other user does the read directly.
    bool readByAnotherUser = false; // not root, who reads any file
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class WordListFileError : public testing::TestWithParam<ErrorCase> {};

// The setup runs before the read and works on the folder. Under root, the permission case is read
// by a child process, and skipped if that is impossible, since root's own read would succeed and
// report code 0.
TEST_P(WordListFileError, carriesItsCodeAndMessage) {
    const ErrorCase& c = GetParam();
    TempFolder folder;
    c.setUp(folder);
    std::optional<Failure> asNobody;
    if (c.readByAnotherUser && ::geteuid() == 0) {
        asNobody = FailureReadingAsNobody(folder, c.path);
        if (!asNobody)
            GTEST_SKIP() << "root reads a file without read permission, and cannot become "
                            "user nobody to read it";
    }
    const Failure failure = asNobody ? *asNobody : FailureReading(c.path);
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.message, c.message);
}

// A missing file and a path that leads through a plain file must stay apart, as codes 2 and 3. A
// directory and a file without read permission share code 5 and its message.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordListFileError,
    testing::Values(ErrorCase{"MissingFileIsFileNotFound", [](TempFolder&) {}, 2, "File not found"},
                    ErrorCase{
                        "DirectoryOfThatNameIsAccessDenied",
                        [](TempFolder&) { std::filesystem::create_directory("Lexiwoord.txt"); }, 5,
                        "File access denied"},
                    ErrorCase{"PathThroughAFileIsAnInvalidFilename",
                              [](TempFolder& folder) { folder.Write("plain", "x"); }, 3,
                              "Invalid filename", "plain/Lexiwoord.txt"},
                    ErrorCase{"UnreadableFileIsAccessDenied",
                              [](TempFolder& folder) {
                                  // The contents go in first, because the mode set next takes away
                                  // write permission too.
                                  folder.Write("Lexiwoord.txt", "kaas\n");
                                  ::chmod("Lexiwoord.txt", 0);
                              },
                              5, "File access denied", "Lexiwoord.txt", true}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(WordListFileErrors, noFreeDescriptorIsTooManyOpenFiles) {
    TempFolder folder;
    folder.Write("Lexiwoord.txt", "kaas\n");
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    // Only the soft limit is lowered. The hard limit stays as it was, so the saved value can be
    // put back without privileges.
    rlimit low = saved;
    low.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &low);
    std::vector<int> held;
    // Takes descriptors until open fails, so none is left for the reader. The low limit keeps this
    // loop short.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        held.push_back(fd);
    const Failure failure = FailureReading("Lexiwoord.txt");
    for (int fd : held)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // Checked only after the descriptors and the limit are restored, so that a failed check cannot
    // leave later tests without them.
    EXPECT_EQ(failure.code, 4);
    EXPECT_EQ(failure.message, "Too many open files");
}

// An ordinary blocking open of a FIFO for reading waits for a writer. None comes here, so the
// reader must get past the open and treat the FIFO as an empty file.
TEST(WordListFileErrors, fifoWithoutWriterReadsAsEmptyInsteadOfHanging) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo("Lexiwoord.txt", 0600), 0);
    TWordList list;
    list.fill("stale");
    ReadWordList(list);
    EXPECT_EQ(list, List({}));
}

// "Lexiwoord.txt" as a FIFO with a writer already there. The test's own read
// end lets the writer open before the reader does and keeps the pipe alive
// until the reader is done. Returns {read end, write end}; -1 on failure.
std::pair<int, int> MakeFifoWithWriter() {
    if (::mkfifo("Lexiwoord.txt", 0600) != 0)
        return {-1, -1};
    // O_NONBLOCK lets this open return without a writer. The blocking open for writing then finds
    // a reader and returns at once, so the order of the two matters.
    const int readEnd = ::open("Lexiwoord.txt", O_RDONLY | O_NONBLOCK);
    return {readEnd, ::open("Lexiwoord.txt", O_WRONLY)};
}

TEST(WordListFileErrors, fifoWithAWriterWaitsForWhatItWrites) {
    TempFolder folder;
    const auto [readEnd, writeEnd] = MakeFifoWithWriter();
    ASSERT_GE(readEnd, 0);
    ASSERT_GE(writeEnd, 0);
    // The init capture copies the descriptor, as C++17 does not let a lambda capture a structured
    // binding by name.
    std::thread writer([writeEnd = writeEnd] {
        // Two separate writes, so the reader may find the pipe empty between them and must wait.
        // Closing the write end then marks the end of the file.
        for (const std::string_view line : {"kaas\n", "vis\n"})
            EXPECT_EQ(::write(writeEnd, line.data(), line.size()), ssize_t(line.size()));
        ::close(writeEnd);
    });
    TWordList list;
    // An exception that escaped here would destroy a thread not yet joined, which ends the whole
    // program.
    EXPECT_NO_THROW(ReadWordList(list));
    // The read end stays open until the writer is done; without any reader, a write would raise
    // SIGPIPE.
    writer.join();
    ::close(readEnd);
    EXPECT_EQ(list, List({"kaas", "vis"}));
}

TEST(WordListFileErrors, otherOsErrorsKeepTheirOwnNumberAndMeaning) {
    struct Row {
        int osError;
        int code;
        const char* message;
    };
    // EIO has number 5 on Linux, the same as the code for access denied, so only the message tells
    // them apart. EBUSY has no code of its own in this table and keeps its number, 16.
    const Row rows[] = {
        {ENOENT, 2, "File not found"},
        {ENAMETOOLONG, 3, "Invalid filename"},
        {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},
        {ENOSPC, 101, "Disk full"},
        {EIO, 5, "I/O error 5"},
        {EBUSY, EBUSY, "I/O error 16"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const EInOutError error = InOutErrorFromErrno(row.osError);
        EXPECT_EQ(error.ErrorCode, row.code);
        EXPECT_STREQ(error.what(), row.message);
    }
}

TEST(WordListFileStreaming, readsOnlyTheFirstLinesOfAHugeSparseFile) {
    TempFolder folder;
    folder.Write("Lexiwoord.txt", Lines(26, "\n"));
    ASSERT_EQ(::truncate("Lexiwoord.txt", 4LL << 30), 0);
    TWordList list;
    ReadWordList(list);
    EXPECT_EQ(list, List(Numbered(25)));
}

TEST(WordListFileStreaming, longLineSpanningManyBuffersIsWhole) {
    TempFolder folder;
    std::string line(300000, 'a');
    // Puts a CR at bytes 0, 7919, 15838 and so on, 38 in all, at shifting places in the reader's
    // buffers. The entry must keep the other 299962 bytes in order.
    for (std::size_t i = 0; i < line.size(); i += 7919)
        line[i] = '\r';
    std::string expected;
    for (char c : line)
        if (c != '\r')
            expected += c;
    folder.Write("Lexiwoord.txt", line + "\nb\n");
    TWordList list;
    ReadWordList(list);
    EXPECT_EQ(list[0], expected);
    EXPECT_EQ(list[1], "b");
}

// The program's own reads, counting the bytes they deliver.
class CountingReads : public FileReads {
public:
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        const ssize_t n = FileReads::Read(fd, buffer, size);
        // A failed read returns -1, which must not be taken off the unsigned count.
        delivered += std::max<ssize_t>(n, 0);
        return n;
    }
    std::size_t delivered = 0;
};

// Expects a list filled with "stale" before the read. The last read may reach past the budget, so
// the bytes delivered may exceed it by one chunk at most.
void ExpectOutOfMemoryInTheFirstEntry(const TWordList& list, const CountingReads& reads) {
    EXPECT_LE(reads.delivered, WordListBudget + WordListChunk) << "reading stops at the budget";
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[0].capacity(), Text().capacity()) << "the entry gives its memory back";
    for (std::size_t k = 1; k < list.size(); ++k)
        EXPECT_EQ(list[k], "stale") << "entry " << k + 1;
}

TEST(WordListFileMemory, symlinkToDevZeroRunsOutOfMemoryAtTheBudget) {
    TempFolder folder;
    // /dev/zero gives NUL bytes without end and never an LF, so the first entry grows until the
    // budget stops it.
    std::filesystem::create_symlink("/dev/zero", "Lexiwoord.txt");
    TWordList list;
    list.fill("stale");
    CountingReads reads;
    EXPECT_THROW(ReadWordListFile("Lexiwoord.txt", list, reads), std::bad_alloc);
    ExpectOutOfMemoryInTheFirstEntry(list, reads);
}

TEST(WordListFileMemory, endlessFifoRunsOutOfMemoryAtTheBudget) {
    TempFolder folder;
    const auto [readEnd, writeEnd] = MakeFifoWithWriter();
    ASSERT_GE(readEnd, 0);
    ASSERT_GE(writeEnd, 0);
    std::thread writer([writeEnd = writeEnd] {
        // Once no reader is left, write fails with EPIPE instead of a signal ending the tests.
        sigset_t pipe;
        // The mask is set in this thread alone; the rest of the tests keep their handling of
        // SIGPIPE.
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const std::string letters(WordListChunk, 'x');
        // Writes without a line end until write fails, which happens when the last read end is
        // closed.
        while (::write(writeEnd, letters.data(), letters.size()) > 0) {
        }
    });
    TWordList list;
    list.fill("stale");
    CountingReads reads;
    EXPECT_THROW(ReadWordListFile("Lexiwoord.txt", list, reads), std::bad_alloc);
    ::close(readEnd);
    // The read end must be closed before this join: while it is open, the writer blocks on a full
    // pipe and never ends. The write end is closed after it, as the thread uses it until then.
    writer.join();
    ::close(writeEnd);
    ExpectOutOfMemoryInTheFirstEntry(list, reads);
}

// The program's own reads until failAfter bytes are delivered; then every read fails with EIO.
class FailingReads : public FileReads {
public:
    explicit FailingReads(std::size_t failAfter) : left_(failAfter) {}
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        // Once the count is used up, the read fails without touching the file; with failAfter 0
        // that is the very first read.
        if (left_ == 0) {
            errno = EIO;
            return -1;
        }
        // The request is cut to what is left, so the failure comes after exactly failAfter bytes,
        // even in the middle of a buffer.
        const ssize_t n = FileReads::Read(fd, buffer, std::min(size, left_));
        left_ -= std::max<ssize_t>(n, 0);
        return n;
    }

private:
    std::size_t left_;
};

struct HalfwayCase {
    const char* name;
    std::string file;
    std::size_t failAfter;
    // Entries 1, 2, ...; those after them are left as they were.
    std::vector<Text> entries;
};

void PrintTo(const HalfwayCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadFailingHalfway : public testing::TestWithParam<HalfwayCase> {};

// Unlike running out of memory, an I/O error leaves the unfinished entry with the bytes it had.
// The entries after it must still be "stale".
TEST_P(ReadFailingHalfway, keepsTheEntriesReadBeforeIt) {
    const HalfwayCase& c = GetParam();
    TempFolder folder;
    folder.Write("Lexiwoord.txt", c.file);
    TWordList list;
    list.fill("stale");
    FailingReads reads(c.failAfter);
    try {
        ReadWordListFile("Lexiwoord.txt", list, reads);
        // Reached only when the read returns normally; without this line, a missing error could go
        // unnoticed.
        ADD_FAILURE() << "expected an I/O error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 5);
        EXPECT_STREQ(error.what(), "I/O error 5");
    }
    for (std::size_t k = 0; k < list.size(); ++k)
        EXPECT_EQ(list[k], k < c.entries.size() ? c.entries[k] : "stale") << "entry " << k + 1;
}

// The bytes delivered by the first read and one full chunk, so the next read is the one that
// fails.
const std::size_t TwoReads = WordListFirstRead + WordListChunk;

// In "een\ntwee\ndrie\n" the first two lines take 9 bytes, so failing after 11 leaves "dr" in
// entry 3, and failing after 9 leaves it started but empty. With failAfter 4, "ka", Ctrl-Z and "z"
// have been read: entry 1 is finished, and entry 2 is not touched while the rest of the line is
// passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailingHalfway,
    testing::Values(
        HalfwayCase{"OnTheFirstRead", "een\ntwee\n", 0, {""}},
        HalfwayCase{"InsideTheThirdLine", "een\ntwee\ndrie\nvier\n", 11, {"een", "twee", "dr"}},
        HalfwayCase{"WhereTheEndOfTheFileWouldBeFound", "een\ntwee\n", 9, {"een", "twee", ""}},
        HalfwayCase{"WhilePassingOverTheRestOfALine", "ka\x1azout\nvis\n", 4, {"ka"}},
        HalfwayCase{"AfterTwoReadsOfALongLine",
                    std::string(TwoReads + 10, 'x') + "\nvis\n",
                    TwoReads,
                    {std::string(TwoReads, 'x')}}),
    [](const testing::TestParamInfo<HalfwayCase>& info) { return info.param.name; });

TEST(WordListFileReads, interruptedReadIsAskedAgain) {
    class InterruptedOnce : public FileReads {
    public:
        ssize_t Read(int fd, void* buffer, std::size_t size) override {
            if (interrupted_)
                return FileReads::Read(fd, buffer, size);
            // Only the first call fails; setting the flag before returning lets the next one
            // through to the real read.
            interrupted_ = true;
            errno = EINTR;
            return -1;
        }

    private:
        bool interrupted_ = false;
    };
    TempFolder folder;
    folder.Write("Lexiwoord.txt", "een\ntwee\n");
    TWordList list;
    InterruptedOnce reads;
    // EINTR means that no bytes were taken, so asking again must give the whole file, with no
    // exception and no lost line.
    ReadWordListFile("Lexiwoord.txt", list, reads);
    EXPECT_EQ(list[0], "een");
    EXPECT_EQ(list[1], "twee");
}

} // namespace
