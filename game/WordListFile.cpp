#include "WordListFile.h"

#include "GameInterrupted.h"
#include "InOutError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr char CtrlZ = '\x1a';

// The place of the first byte in bytes, or their size.
std::size_t Find(std::string_view bytes, char byte) {
    return std::min(bytes.find(byte), bytes.size());
}

// Streams a file through one chunk; besides it, only the entries grow, and
// they together never past the budget.
class WordListReader {
public:
    WordListReader(const char* path, FileReads& reads) : reads_(reads) {
        // O_NONBLOCK only so that opening a FIFO without a writer cannot hang.
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            throw InOutErrorFromErrno(errno);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            fileSize_ = st.st_size;
    }
    WordListReader(const WordListReader&) = delete;
    WordListReader& operator=(const WordListReader&) = delete;
    ~WordListReader() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // The text of the current line up to its LF (left unread), a Ctrl-Z or the end of the file.
    void ReadEntry(std::string& entry) {
        entry.clear();
        lineGoesOn_ = false;
        try {
            while (pos_ < end_ || Fill()) {
                const std::string_view unread(chunk_.get() + pos_, end_ - pos_);
                std::string_view line = unread.substr(0, Find(unread, LF));
                line = line.substr(0, Find(line, CtrlZ));
                const std::size_t length = line.size();
                // CRs go, a run of them at once; the LF, Ctrl-Z or NUL after the
                // line ends a run. A lone CR is too short to pay for strspn.
                for (std::size_t cr; (cr = Find(line, CR)) < line.size();) {
                    Append(entry, line.substr(0, cr));
                    const char* next = line.data() + cr + 1;
                    line.remove_prefix(cr + 1 + (*next == CR ? std::strspn(next, "\r") : 0));
                }
                Append(entry, line);
                pos_ += length;
                lineGoesOn_ = pos_ == end_;
                if (lineGoesOn_)
                    continue;
                if (chunk_[pos_] == CtrlZ)
                    ++pos_;
                break;
            }
        } catch (const std::bad_alloc&) {
            std::string().swap(entry);
            throw;
        }
        // Room that a long line's reservation left unused goes back.
        if (entry.capacity() / 2 > entry.size())
            entry.shrink_to_fit();
        held_ += entry.size();
    }

    // Skips up to and including the next LF, or to the end of the file.
    void SkipLine() {
        while (pos_ < end_ || Fill()) {
            const void* lf = std::memchr(chunk_.get() + pos_, LF, end_ - pos_);
            if (lf) {
                pos_ = static_cast<const char*>(lf) - chunk_.get() + 1;
                return;
            }
            pos_ = end_;
        }
    }

    void Close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw InOutErrorFromErrno(errno);
    }

private:
    bool Fill() {
        if (atEnd_)
            return false;
        ssize_t n;
        do
            n = reads_.Read(fd_, chunk_.get(), consumed_ == 0 ? WordListFirstRead : WordListChunk);
        while (n < 0 && errno == EINTR && !reads_.Interrupted());
        if (n < 0 && errno == EINTR)
            throw GameInterrupted();
        if (n < 0)
            throw InOutErrorFromErrno(errno);
        consumed_ += n;
        pos_ = 0;
        end_ = static_cast<std::size_t>(n);
        chunk_[end_] = '\0';
        // Never asked again after its end: a terminal would wait for more.
        atEnd_ = n == 0;
        return !atEnd_;
    }

    // A line that goes on past its chunk may be long, so it reserves at once what
    // it may take: the rest of a regular file, or else all the budget leaves.
    // Pages it never reaches stay untouched, and no doubling copies raise the peak.
    void Append(std::string& entry, std::string_view bytes) {
        const std::size_t need = entry.size() + bytes.size();
        const std::size_t limit = WordListBudget - held_;
        if (need > limit)
            throw std::bad_alloc();
        if (need > entry.capacity()) {
            const long long offset = consumed_ - static_cast<long long>(end_ - pos_);
            std::size_t room = limit;
            if (!lineGoesOn_)
                room = need;
            else if (fileSize_ >= 0)
                room = entry.size() + std::max(fileSize_ - offset, 0LL);
            entry.reserve(std::clamp(room, need, limit));
        }
        entry.append(bytes);
    }

    FileReads& reads_;
    int fd_ = -1;
    long long fileSize_ = -1;
    long long consumed_ = 0;
    bool atEnd_ = false;
    bool lineGoesOn_ = false;
    std::size_t held_ = 0;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    // One byte more, for the NUL after the bytes read.
    std::unique_ptr<char[]> chunk_ = std::make_unique_for_overwrite<char[]>(WordListChunk + 1);
};

} // namespace

ssize_t FileReads::Read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

void ReadWordListFile(const char* path, TWordList& WordList, FileReads& reads) {
    WordListReader file(path, reads);
    for (Text& entry : WordList) {
        // The line's buffer becomes the entry's, also the part that a failed read leaves.
        std::string line;
        try {
            file.ReadEntry(line);
        } catch (...) {
            entry = Text(std::move(line));
            throw;
        }
        entry = Text(std::move(line));
        file.SkipLine();
    }
    file.Close();
}

void ReadWordListFile(const char* path, TWordList& WordList) {
    FileReads reads;
    ReadWordListFile(path, WordList, reads);
}

void ReadWordList(TWordList& WordList) {
    ReadWordListFile(WordListFileName, WordList);
}

void ReadWordList(TWordList& WordList, FileReads& reads) {
    ReadWordListFile(WordListFileName, WordList, reads);
}
