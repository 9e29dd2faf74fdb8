#pragma once

#include "GameState.h"

#include <cstddef>
#include <sys/types.h>

inline constexpr const char* WordListFileName = "Lexiwoord.txt";

// The 25 entries together hold at most this many bytes, far beyond any word a
// player could see; a file that needs more fails with std::bad_alloc.
inline constexpr std::size_t WordListBudget = std::size_t{256} << 20;

// The reader asks the file for one page first, enough for a list of short
// words, so that a huge file costs what a small one does; then for a chunk at a time.
inline constexpr std::size_t WordListFirstRead = std::size_t{4} << 10;
inline constexpr std::size_t WordListChunk = std::size_t{64} << 10;

// Reads the first 25 lines of "Lexiwoord.txt" in the current directory into
// WordList, line k into entry k. LF ends a line, CR is dropped wherever it
// stands, Ctrl-Z ends its entry and the rest of its line is passed over, so
// reading goes on with the next line. Throws EInOutError when the file cannot
// be opened, read or closed, and std::bad_alloc past the budget or when memory
// runs out. On either, the entries before keep their text and the entries after
// are left alone; a failed read leaves the first part of its line in its entry,
// while a failed allocation leaves its entry empty, with its memory given back.
void ReadWordList(TWordList& WordList);

// How the reader takes bytes from the open file: ::read in the program.
class FileReads {
public:
    FileReads() = default;
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;
    virtual ~FileReads() = default;
    // As ::read: the number of bytes read, 0 at the end of the file, or -1 with errno set.
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    // Asked after a read fails with EINTR: true ends the reading with
    // GameInterrupted (the file is closed, the entries keep what they hold), false reads again.
    virtual bool Interrupted() { return false; }
};

// The same through reads of the caller's.
void ReadWordList(TWordList& WordList, FileReads& reads);

// The same for a file of any name; the program itself only reads the one above.
void ReadWordListFile(const char* path, TWordList& WordList);
void ReadWordListFile(const char* path, TWordList& WordList, FileReads& reads);
