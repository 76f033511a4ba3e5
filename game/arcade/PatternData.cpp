/*
 * Turns wall patterns into JSON and back, and checks their size against a grid. ParseList reads
 * the text and hands each entry to Parse, which leaves the cells to ParseCells. The first failure
 * ends the whole parse: it comes back as nullopt with the reason in error. ListToText writes,
 * through ToJson, the layout that ParseList reads.
 */
#include "arcade/PatternData.h"

namespace {

// The first column sets the height that the others must match. The outer index is x and the inner
// one y: [[1,0],[0,1],[1,1]] gives a 3x2 grid in which At(0, 1) is 0 and At(2, 1) is 1.
std::optional<CellGrid> ParseCells(const eng::Json& columns, std::string& error) {
    if (!columns.is_array() || columns.empty() || !columns[0].is_array() || columns[0].empty()) {
        error = "\"Pattern\" must be a non-empty array of non-empty column arrays";
        return std::nullopt;
    }
    const int x = static_cast<int>(columns.size());
    const int y = static_cast<int>(columns[0].size());
    CellGrid grid(x, y);
    for (int i = 0; i < x; ++i) {
        const eng::Json& column = columns[static_cast<std::size_t>(i)];
        if (!column.is_array() || static_cast<int>(column.size()) != y) {
            error =
                "column " + std::to_string(i) + " does not hold " + std::to_string(y) + " cells";
            return std::nullopt;
        }
        for (int j = 0; j < y; ++j) {
            const eng::Json& cell = column[static_cast<std::size_t>(j)];
            // The type is tested first, so get runs only on integers. Comparing as long long keeps
            // a huge value such as 4294967297 from narrowing to 1 and passing.
            if (!cell.is_number_integer() ||
                (cell.get<long long>() != 0 && cell.get<long long>() != 1)) {
                error = "cell [" + std::to_string(i) + "," + std::to_string(j) + "] is not 0 or 1";
                return std::nullopt;
            }
            grid.At(i, j) = cell.get<int>();
        }
    }
    return grid;
}

}  // namespace

eng::Json PatternData::ToJson() const {
    eng::Json columns = eng::Json::array();
    for (int x = 0; x < Pattern.X(); ++x) {
        eng::Json column = eng::Json::array();
        for (int y = 0; y < Pattern.Y(); ++y) {
            column.push_back(Pattern.At(x, y));
        }
        columns.push_back(std::move(column));
    }
    return eng::Json{{"Id", Id}, {"Pattern", std::move(columns)}};
}

std::optional<PatternData> PatternData::Parse(const eng::Json& json, std::string& error) {
    if (json.is_array()) {
        std::optional<CellGrid> cells = ParseCells(json, error);
        if (!cells) {
            return std::nullopt;
        }
        // A bare array carries no id, so the pattern gets 0.
        return PatternData(0, std::move(*cells));
    }
    if (!json.is_object()) {
        error = "a pattern must be an object with \"Id\" and \"Pattern\"";
        return std::nullopt;
    }
    auto id = json.find("Id");
    if (id == json.end() || !id->is_number_integer()) {
        error = "a pattern has no integer \"Id\"";
        return std::nullopt;
    }
    auto pattern = json.find("Pattern");
    if (pattern == json.end()) {
        error = "pattern " + std::to_string(id->get<long long>()) + " has no \"Pattern\"";
        return std::nullopt;
    }
    std::optional<CellGrid> cells = ParseCells(*pattern, error);
    if (!cells) {
        // ParseCells knows only the cell or column at fault, so the pattern's id is put in front
        // of its reason.
        error = "pattern " + std::to_string(id->get<long long>()) + ": " + error;
        return std::nullopt;
    }
    return PatternData(id->get<int>(), std::move(*cells));
}

std::optional<std::vector<PatternData>> PatternData::ParseList(std::string_view text,
                                                               std::string& error) {
    std::optional<eng::Json> json = eng::json::Parse(text);
    if (!json) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json->is_array()) {
        error = "a pattern list must be a JSON array";
        return std::nullopt;
    }
    std::vector<PatternData> list;
    for (const eng::Json& entry : *json) {
        // Parse would take a bare array and give it id 0, so a list refuses such entries here.
        // Earlier entries have all been pushed, which makes list.size() the zero-based index of
        // this one.
        if (!entry.is_object()) {
            error = "entry " + std::to_string(list.size()) + " is not a pattern object";
            return std::nullopt;
        }
        std::optional<PatternData> pattern = Parse(entry, error);
        if (!pattern) {
            return std::nullopt;
        }
        list.push_back(std::move(*pattern));
    }
    // An empty JSON array ends here as an empty list, not as a failure.
    return list;
}

std::string PatternData::ListToText(const std::vector<PatternData>& patterns) {
    eng::Json list = eng::Json::array();
    for (const PatternData& pattern : patterns) {
        list.push_back(pattern.ToJson());
    }
    return list.dump(2) + "\n";
}

// An empty list fits any grid, and error is left untouched on success.
bool PatternData::FitsGrid(const std::vector<PatternData>& patterns, Vector2Int grid,
                           std::string& error) {
    for (const PatternData& pattern : patterns) {
        if (pattern.Pattern.Size() != grid) {
            error = "pattern " + std::to_string(pattern.Id) + " is " +
                    std::to_string(pattern.Pattern.X()) + "x" +
                    std::to_string(pattern.Pattern.Y()) + ", the grid is " +
                    std::to_string(grid.x) + "x" + std::to_string(grid.y);
            return false;
        }
    }
    return true;
}
