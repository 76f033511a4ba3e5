#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BoardServer {

struct PageModel {
    struct Row {
        int Rank = 0;
        std::string Name;
        std::int64_t Score = 0;
        std::string ReplayPath;  // empty: no listed replay
    };
    struct Table {
        std::string Board;
        bool Daily = false;
        std::vector<Row> Rows;
    };
    std::string Today;
    std::vector<Table> Tables;
};

// The read-only page at "/": every table as a plain HTML table, styled to read on a phone and a
// desktop alike. Every text from players goes through HtmlEscape.
std::string RenderBoardPage(const PageModel& model);
std::string HtmlEscape(std::string_view text);

}  // namespace BoardServer
