/*
 * Turns a PageModel into one finished HTML string for the board page. RenderBoardPage puts the
 * style sheet and every table inline, so the browser fetches nothing more until a replay link is
 * followed. Strings taken from the model pass through HtmlEscape on their way into the markup,
 * while numbers are written with std::to_string. The functions keep no state and take rows in the
 * order given, so sorting and ranking must be done before the model gets here.
 */
#include "BoardPage.h"

namespace BoardServer {
namespace {

// Colours are custom properties, so the dark scheme overrides only those and no rule is written
// twice. Class names such as top, empty, rank and replay must match the ones RenderBoardPage
// writes. At the full 1100px width, less 32px of padding, three 320px columns and two 16px gaps
// take 992px and fit, while a fourth would not.
constexpr std::string_view STYLE = R"css(
:root { color-scheme: light dark; --bg:#f4f6fb; --card:#fff; --ink:#1c2233; --dim:#6b7489;
  --line:#e3e7f0; --accent:#3b6fe0; }
@media (prefers-color-scheme: dark) { :root { --bg:#12151d; --card:#1b2030; --ink:#e8ecf5;
  --dim:#97a0b5; --line:#2a3146; --accent:#7ea2ff; } }
* { box-sizing: border-box; }
body { margin:0; background:var(--bg); color:var(--ink);
  font: 16px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }
header { padding: 20px 16px 4px; max-width: 1100px; margin: 0 auto; }
h1 { font-size: 1.6rem; margin: 0; }
header p { margin: 4px 0 0; color: var(--dim); }
main { display:grid; gap:16px; padding:16px; max-width:1100px; margin:0 auto;
  grid-template-columns: repeat(auto-fit, minmax(320px, 1fr)); }
section { background:var(--card); border:1px solid var(--line); border-radius:12px;
  padding: 12px 0 4px; min-width: 0; }
h2 { font-size: 1.1rem; margin: 0 16px 8px; }
h2 small { color: var(--dim); font-weight: normal; }
table { width:100%; border-collapse:collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 6px 16px; text-align:left; border-top:1px solid var(--line); }
th { color: var(--dim); font-weight: 600; font-size: .8rem; text-transform: uppercase; }
td.rank { width: 3.5em; color: var(--dim); }
td.name { overflow-wrap:anywhere; }
td.score, th.score { text-align:right; }
td.replay { width: 5em; text-align:right; }
a { color: var(--accent); text-decoration: none; }
a:hover { text-decoration: underline; }
tr.top td.rank { color: var(--accent); font-weight: 700; }
p.empty { margin: 8px 16px 12px; color: var(--dim); }
@media (max-width: 480px) { th, td { padding: 6px 10px; } h2 { margin: 0 10px 8px; } main { padding: 8px; } }
)css";

// Only an ASCII lower-case first letter is raised, so "endless" becomes "Endless" and an id
// starting with a digit or underscore stays as it is.
std::string Title(const PageModel::Table& table) {
    std::string board = table.Board;
    if (!board.empty() && board[0] >= 'a' && board[0] <= 'z') {
        board[0] = static_cast<char>(board[0] - 'a' + 'A');
    }
    return board + (table.Daily ? " — today" : " — all time");
}

}  // namespace

// Escapes both kinds of quote as well, so the result fits in attribute values and in text. Each
// input character is looked at once, so the ampersands written here are not escaped again: a<b&c
// gives a&lt;b&amp;c. Text that is already escaped must not be passed in a second time.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string RenderBoardPage(const PageModel& model) {
    std::string html;
    html.reserve(16384);
    html += "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
    html += "<title>Merge Glass boards</title><style>";
    html += STYLE;
    html +=
        "</style></head><body>\n<header><h1>Merge Glass boards</h1><p>Every score here was "
        "proven by replaying its game. Today is " +
        HtmlEscape(model.Today) + " (UTC).</p></header>\n<main>\n";
    for (const auto& table : model.Tables) {
        html += "<section class=\"board\" data-board=\"" + HtmlEscape(table.Board) +
                "\" data-scope=\"" + (table.Daily ? "daily" : "alltime") + "\"><h2>" +
                HtmlEscape(Title(table));
        if (table.Daily) {
            html += " <small>" + HtmlEscape(model.Today) + "</small>";
        }
        html += "</h2>\n";
        // An empty table closes its section here, because the continue skips the closing tags at
        // the end of the loop.
        if (table.Rows.empty()) {
            html += "<p class=\"empty\">No scores yet.</p></section>\n";
            continue;
        }
        html +=
            "<table><thead><tr><th>#</th><th>Player</th><th class=\"score\">Score</th>"
            "<th></th></tr></thead><tbody>\n";
        for (const auto& row : table.Rows) {
            html += row.Rank <= 3 ? "<tr class=\"top\">" : "<tr>";
            html += "<td class=\"rank\">" + std::to_string(row.Rank) + "</td><td class=\"name\">" +
                    HtmlEscape(row.Name) + "</td><td class=\"score\">" + std::to_string(row.Score) +
                    "</td><td class=\"replay\">";
            // The cell is written even without a link, so each row keeps the four columns of the
            // head.
            if (!row.ReplayPath.empty()) {
                html += "<a href=\"" + HtmlEscape(row.ReplayPath) + "\" download>replay</a>";
            }
            html += "</td></tr>\n";
        }
        html += "</tbody></table></section>\n";
    }
    html += "</main></body></html>\n";
    return html;
}

}  // namespace BoardServer
