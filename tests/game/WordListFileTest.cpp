#include "WordListFile.h"
#include "InOutError.h"

#include "TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TWordList Entries(std::vector<Text> first) {
    TWordList list{};
    for (std::size_t i = 0; i < first.size() && i < list.size(); ++i)
        list[i] = first[i];
    return list;
}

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

struct FileCase {
    const char* name;
    std::string bytes;
    TWordList expected;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadsWordListFile : public testing::TestWithParam<FileCase> {};

TEST_P(ReadsWordListFile, intoItsTwentyFiveEntries) {
    TempFolder folder;
    folder.Write("Lexiwoord.txt", GetParam().bytes);
    TWordList list;
    list.fill("stale");
    ReadWordList(list);
    for (int k = 0; k < WordListSize; ++k)
        EXPECT_EQ(list[k], GetParam().expected[k]) << "entry " << k + 1;
}

const std::string Thousand(1000, 'x');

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
        FileCase{"LfAtTheEndStartsNoLine", "een\n\n", Entries({"een", ""})}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

struct Failure {
    int code;
    std::string message;
};

Failure FailureReading(const char* path) {
    TWordList list{};
    try {
        ReadWordListFile(path, list);
    } catch (const EInOutError& error) {
        return {error.ErrorCode, error.what()};
    }
    return {0, "no error"};
}

TEST(WordListFileErrors, missingFileIsFileNotFound) {
    TempFolder folder;
    const Failure failure = FailureReading("Lexiwoord.txt");
    EXPECT_EQ(failure.code, 2);
    EXPECT_EQ(failure.message, "File not found");
}

TEST(WordListFileErrors, directoryOfThatNameIsAccessDenied) {
    TempFolder folder;
    std::filesystem::create_directory("Lexiwoord.txt");
    const Failure failure = FailureReading("Lexiwoord.txt");
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.message, "File access denied");
}

TEST(WordListFileErrors, pathThroughAFileIsAnInvalidFilename) {
    TempFolder folder;
    folder.Write("plain", "x");
    const Failure failure = FailureReading("plain/Lexiwoord.txt");
    EXPECT_EQ(failure.code, 3);
    EXPECT_EQ(failure.message, "Invalid filename");
}

TEST(WordListFileErrors, unreadableFileIsAccessDenied) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission, so the case cannot occur";
    TempFolder folder;
    folder.Write("Lexiwoord.txt", "kaas\n");
    ::chmod("Lexiwoord.txt", 0);
    const Failure failure = FailureReading("Lexiwoord.txt");
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.message, "File access denied");
}

TEST(WordListFileErrors, noFreeDescriptorIsTooManyOpenFiles) {
    TempFolder folder;
    folder.Write("Lexiwoord.txt", "kaas\n");
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &low);
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        held.push_back(fd);
    const Failure failure = FailureReading("Lexiwoord.txt");
    for (int fd : held)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(failure.code, 4);
    EXPECT_EQ(failure.message, "Too many open files");
}

TEST(WordListFileErrors, fifoWithoutWriterReadsAsEmptyInsteadOfHanging) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo("Lexiwoord.txt", 0600), 0);
    TWordList list;
    list.fill("stale");
    ReadWordList(list);
    EXPECT_EQ(list, Entries({}));
}

TEST(WordListFileErrors, otherOsErrorsKeepTheirOwnNumberAndMeaning) {
    struct Row {
        int osError;
        int code;
        const char* message;
    };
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
    EXPECT_EQ(list, Entries(Numbered(25)));
}

TEST(WordListFileStreaming, longLineSpanningManyBuffersIsWhole) {
    TempFolder folder;
    std::string line(300000, 'a');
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

} // namespace
