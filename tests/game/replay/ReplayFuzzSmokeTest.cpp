#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReplayFuzzEntries.h"

// The fuzz entries on their seed corpus and a few damaged copies of it, in every build: what the
// fuzzer starts from has to pass before it can find anything new.
namespace {

std::vector<std::vector<std::uint8_t>> Corpus(const std::string& entry) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(MG_REPLAY_FUZZ_CORPUS) + "/" + entry)) {
        std::ifstream in(file.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(ReplayFuzzSmokeTest, TheReaderKeepsItsPromisesOnTheCorpusAndEveryCutOfIt) {
    const auto corpus = Corpus("reader");
    ASSERT_FALSE(corpus.empty());
    for (const auto& file : corpus) {
        replay_fuzz::Reader(file.data(), file.size());
        for (std::size_t size = 0; size < file.size(); size += 7) {
            replay_fuzz::Reader(file.data(), size);
            std::vector<std::uint8_t> flipped = file;
            flipped[size] ^= 0x5A;
            replay_fuzz::Reader(flipped.data(), flipped.size());
        }
    }
}

TEST(ReplayFuzzSmokeTest, FuzzedInputLogsPlayThroughTheVerifier) {
    const auto corpus = Corpus("verifier");
    ASSERT_FALSE(corpus.empty());
    for (const auto& file : corpus) {
        replay_fuzz::Verifier(file.data(), file.size());
    }
    replay_fuzz::Verifier(nullptr, 0);
}

}  // namespace
