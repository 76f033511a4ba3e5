#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/CellGrid.h"
#include "core/Json.h"

// One hand-drawn wall pattern. As JSON: {"Id": int, "Pattern": [[int, ...] one array per column
// x, Y integers each]}.
struct PatternData {
    int Id = 0;
    CellGrid Pattern;

    PatternData() = default;
    PatternData(int id, CellGrid pattern) : Id(id), Pattern(std::move(pattern)) {}

    eng::Json ToJson() const;
    // A pattern list (a JSON array of patterns). Fails with the reason on malformed text, a
    // missing or non-integer field, ragged columns or cells other than 0 and 1.
    static std::optional<std::vector<PatternData>> ParseList(std::string_view text,
                                                             std::string& error);
    // One pattern: an object as above, or the bare array of columns.
    static std::optional<PatternData> Parse(const eng::Json& json, std::string& error);
    static std::string ListToText(const std::vector<PatternData>& patterns);
    // Every pattern has the grid's dimensions; otherwise the reason names the first that differs.
    static bool FitsGrid(const std::vector<PatternData>& patterns, Vector2Int grid,
                         std::string& error);
};
