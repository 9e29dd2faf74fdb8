// Feeds arbitrary bytes to the word list reader as a real file and checks the
// entries against a byte-at-a-time model of the format.
#include "WordListFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

TWordList Model(const std::uint8_t* data, std::size_t size) {
    TWordList list{};
    std::size_t i = 0;
    for (Text& entry : list) {
        for (; i < size && data[i] != '\n' && data[i] != 26; ++i)
            if (data[i] != '\r')
                entry += static_cast<char>(data[i]);
        while (i < size && data[i] != '\n')
            ++i;
        if (i < size)
            ++i;
    }
    return list;
}

const std::string& FilePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/raad-fuzz-XXXXXX";
        return std::string(::mkdtemp(folder)) + "/Lexiwoord.txt";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    TWordList list;
    list.fill("stale");
    ReadWordListFile(FilePath().c_str(), list);
    if (list != Model(data, size))
        std::abort();
    return 0;
}
