/*
 * Keeps the designer's pattern and seed lists as two text files. Each change reads the whole list,
 * alters it in memory and writes it all back, with nothing cached between calls. A list that fails
 * to parse ends the change before the write, which is what protects a malformed file. Failures
 * come back as an empty optional or false, with the reason in error.
 */
#include "arcade/LevelAuthoringFiles.h"

#include <algorithm>

#include "arcade/SeedList.h"
#include "core/AtomicFile.h"
#include "core/Paths.h"

namespace {

// The folder is ensured first, because a write into a missing one would fail. The error text is
// set only on failure.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    if (!eng::AtomicFile::EnsureDirectory(eng::Paths::PersistentDataPath()) ||
        !eng::AtomicFile::Write(path, text)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::string LevelAuthoringFiles::PatternsPath() {
    return eng::Paths::PersistentDataPath() + "/patterns.json";
}

std::string LevelAuthoringFiles::SeedsPath() {
    return eng::Paths::PersistentDataPath() + "/seeds.json";
}

std::optional<std::vector<PatternData>> LevelAuthoringFiles::LoadPatterns(std::string& error) {
    std::optional<std::string> text = eng::AtomicFile::Read(PatternsPath());
    if (!text) {
        // An empty list, not an empty optional: callers take the latter as a failure and stop, and
        // then the first pattern could never be added.
        return std::vector<PatternData>{};
    }
    std::optional<std::vector<PatternData>> list = PatternData::ParseList(*text, error);
    if (!list) {
        // The parser's reason gets the path in front, so the designer can tell which of the two
        // files is malformed.
        error = PatternsPath() + ": " + error;
    }
    return list;
}

std::optional<std::vector<int>> LevelAuthoringFiles::LoadSeeds(std::string& error) {
    std::optional<std::string> text = eng::AtomicFile::Read(SeedsPath());
    if (!text) {
        return std::vector<int>{};
    }
    std::optional<std::vector<int>> list = SeedList::Parse(*text, error);
    if (!list) {
        error = SeedsPath() + ": " + error;
    }
    return list;
}

bool LevelAuthoringFiles::WritePatterns(const std::vector<PatternData>& patterns,
                                        std::string& error) {
    return WriteText(PatternsPath(), PatternData::ListToText(patterns), error);
}

std::optional<int> LevelAuthoringFiles::AddPattern(const CellGrid& pattern, std::string& error) {
    std::optional<std::vector<PatternData>> list = LoadPatterns(error);
    if (!list) {
        return std::nullopt;
    }
    // The first pattern stands for the size of the whole file: if it is 8x6, a 6x8 pattern is
    // refused. An empty file accepts any size.
    if (!list->empty() && list->front().Pattern.Size() != pattern.Size()) {
        error = "the new pattern is " + std::to_string(pattern.X()) + "x" +
                std::to_string(pattern.Y()) + ", the file's patterns are " +
                std::to_string(list->front().Pattern.X()) + "x" +
                std::to_string(list->front().Pattern.Y());
        return std::nullopt;
    }
    // Ids 0, 1 and 4 give 5, and an empty file gives 0. Gaps are not refilled, but once the
    // pattern with the largest id is deleted its number can be given out again.
    int id = 0;
    for (const PatternData& existing : *list) {
        id = std::max(id, existing.Id + 1);
    }
    list->emplace_back(id, pattern);
    if (!WritePatterns(*list, error)) {
        return std::nullopt;
    }
    return id;
}

bool LevelAuthoringFiles::DeletePattern(int id, std::string& error) {
    std::optional<std::vector<PatternData>> list = LoadPatterns(error);
    if (!list) {
        return false;
    }
    auto it =
        std::find_if(list->begin(), list->end(), [id](const PatternData& p) { return p.Id == id; });
    // An unknown id returns before the write, so the file stays untouched.
    if (it == list->end()) {
        error = "no pattern has id " + std::to_string(id);
        return false;
    }
    // The other patterns keep their ids and their order.
    list->erase(it);
    return WritePatterns(*list, error);
}

std::optional<std::vector<int>> LevelAuthoringFiles::SaveSeed(int seed, std::string& error) {
    std::optional<std::vector<int>> list = LoadSeeds(error);
    if (!list) {
        return std::nullopt;
    }
    // Appended without a check for duplicates. The order of seeds is the play order, so adding at
    // the end leaves the earlier levels as they are.
    list->push_back(seed);
    if (!WriteText(SeedsPath(), SeedList::ToText(*list), error)) {
        return std::nullopt;
    }
    return list;
}
