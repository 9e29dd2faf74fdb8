#include "WordListFile.h"

#include "InOutError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Reads start at one page, enough for a list of short words, and double up
// to the largest chunk while a file goes on.
constexpr std::size_t FirstChunk = 4 * 1024;
constexpr std::size_t LargestChunk = 1024 * 1024;
constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr char CtrlZ = '\x1a';

bool IsSpecial(char c) {
    return c == LF || c == CR || c == CtrlZ;
}

// The first LF, CR or Ctrl-Z in [p, end), or end.
const char* FindSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8(LF);
    const __m128i cr = _mm_set1_epi8(CR);
    const __m128i ctrlZ = _mm_set1_epi8(CtrlZ);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                         _mm_cmpeq_epi8(v, ctrlZ));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && !IsSpecial(*p))
        ++p;
    return p;
}

// Streams a file through one buffer of at most LargestChunk; besides it, only
// the entry being read grows.
class WordListReader {
public:
    explicit WordListReader(const char* path) {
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
    void ReadEntry(Text& entry) {
        entry.clear();
        reserved_ = false;
        for (;;) {
            if (pos_ == end_ && !Fill())
                return;
            const char* start = buffer_.data() + pos_;
            const char* stop = FindSpecial(start, buffer_.data() + end_);
            Append(entry, start, stop);
            pos_ = stop - buffer_.data();
            if (pos_ == end_)
                continue;
            if (*stop == LF)
                return;
            ++pos_;
            if (*stop == CtrlZ)
                return;
        }
    }

    // Skips up to and including the next LF, or to the end of the file.
    void SkipLine() {
        for (;;) {
            if (pos_ == end_ && !Fill())
                return;
            const void* lf = std::memchr(buffer_.data() + pos_, LF, end_ - pos_);
            if (lf) {
                pos_ = static_cast<const char*>(lf) - buffer_.data() + 1;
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
        // The old bytes are all consumed here, so a fresh buffer need not copy them.
        if (consumed_ > 0 && buffer_.size() < LargestChunk)
            buffer_ = std::vector<char>(buffer_.size() * 2);
        ssize_t n;
        do
            n = ::read(fd_, buffer_.data(), buffer_.size());
        while (n < 0 && errno == EINTR);
        if (n < 0)
            throw InOutErrorFromErrno(errno);
        consumed_ += n;
        pos_ = 0;
        end_ = static_cast<std::size_t>(n);
        atEnd_ = n == 0;
        return !atEnd_;
    }

    void Append(Text& entry, const char* from, const char* to) {
        const std::size_t n = to - from;
        if (entry.size() + n > entry.capacity() && entry.size() + n > FirstChunk)
            ReserveForLongLine(entry, n);
        entry.append(from, n);
    }

    // A long line in a regular file: the rest of the file bounds the entry, so
    // one allocation replaces the doubling, whose copies would double the peak.
    // Pages the line never reaches are never touched.
    void ReserveForLongLine(Text& entry, std::size_t n) {
        if (fileSize_ < 0 || reserved_)
            return;
        reserved_ = true;
        const long long rest = fileSize_ - (consumed_ - static_cast<long long>(end_ - pos_));
        const std::size_t want = entry.size() + std::max<long long>(rest, n);
        try {
            entry.reserve(want);
        } catch (const std::bad_alloc&) {
            // Plain growth still works, only with more copies.
        }
    }

    int fd_ = -1;
    long long fileSize_ = -1;
    long long consumed_ = 0;
    bool atEnd_ = false;
    bool reserved_ = false;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::vector<char> buffer_ = std::vector<char>(FirstChunk);
};

} // namespace

void ReadWordListFile(const char* path, TWordList& WordList) {
    WordListReader file(path);
    for (Text& entry : WordList) {
        file.ReadEntry(entry);
        file.SkipLine();
    }
    file.Close();
}

void ReadWordList(TWordList& WordList) {
    ReadWordListFile(WordListFileName, WordList);
}
