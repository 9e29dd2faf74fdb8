#include "WordListFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "raad-bench";
constexpr std::size_t LongLine = 100'000'000;

std::string ShortLines(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "woord" + std::to_string(i) + "\n";
    return bytes;
}

std::string MakeFile(const char* name, const std::string& start, long long size = -1) {
    std::filesystem::create_directories(Folder);
    const std::string path = (Folder / name).string();
    std::ofstream(path, std::ios::binary) << start;
    if (size >= 0)
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    return path;
}

void ReadSmallFile(benchmark::State& state) {
    const std::string path = MakeFile("small.txt", ShortLines(25));
    TWordList list;
    for (auto _ : state)
        ReadWordListFile(path.c_str(), list);
}
BENCHMARK(ReadSmallFile);

void ReadSparse4GbFile(benchmark::State& state) {
    const std::string path = MakeFile("sparse.txt", ShortLines(26), 4LL << 30);
    TWordList list;
    for (auto _ : state)
        ReadWordListFile(path.c_str(), list);
}
BENCHMARK(ReadSparse4GbFile);

std::string MakeLongLineFile();

void ReadLongFirstLine(benchmark::State& state) {
    const std::string path = MakeLongLineFile();
    TWordList list;
    for (auto _ : state) {
        ReadWordListFile(path.c_str(), list);
        benchmark::DoNotOptimize(list[0].data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LongLine));
}
BENCHMARK(ReadLongFirstLine)->Unit(benchmark::kMillisecond);

void MemchrOverTheSameBytes(benchmark::State& state) {
    const std::vector<char> buffer(LongLine, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(buffer.data(), '\n', buffer.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LongLine));
}
BENCHMARK(MemchrOverTheSameBytes)->Unit(benchmark::kMillisecond);

// Written in pieces, so that making the file does not raise the peak itself.
std::string MakeLongLineFile() {
    const std::string path = MakeFile("long.txt", "");
    std::ofstream file(path, std::ios::binary);
    const std::string piece(1 << 20, 'x');
    for (std::size_t written = 0; written < LongLine; written += piece.size())
        file.write(piece.data(),
                   static_cast<std::streamsize>(std::min(piece.size(), LongLine - written)));
    file << "\nb\n";
    return path;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// With --peak-long-line: reads the 100 MB line once in a fresh process and
// prints the growth of the peak resident size against the line's length.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--peak-long-line") == 0) {
        const std::string path = MakeLongLineFile();
        const long before = PeakKiB();
        TWordList list;
        ReadWordListFile(path.c_str(), list);
        const long after = PeakKiB();
        std::printf("%.3f\n", (after - before) * 1024.0 / static_cast<double>(list[0].size()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder);
    return 0;
}
