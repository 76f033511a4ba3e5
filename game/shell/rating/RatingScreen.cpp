/*
 * Shows two score tabs, loads each from the game-services provider when first needed after
 * opening, and draws the answers into reusable row views. A tab switch leads to GetCurrentRaiting,
 * which either reuses a drawn board or starts the chain of board list, scores, OnScores and Fill.
 * Answers come back through callbacks, so each request carries the value of _openSerial at its
 * start, and the board callbacks drop an answer when a close has changed it since. The screen also
 * registers a player name and downloads, saves and starts replays.
 */
#include "shell/rating/RatingScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "async/Async.h"
#include "common/Calendar.h"
#include "core/AtomicFile.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Paths.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "services/IGameServices.h"
#include "services/Services.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/rating/RaitingElement.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

constexpr eng::Color CURRENT_CAPTION{1.0f, 0.9215687f, 0.3960785f, 1.0f};

// Empty when the provider has no local player.
std::string PlayerName() {
    std::optional<eng::LocalPlayer> player = eng::Services::GameServices().GetLocalPlayer();
    return player ? player->DisplayName : std::string();
}

}  // namespace

// Bundles what differs between the two tabs so that one set of methods serves both. The references
// point into the panel, so writing through a Board changes the panel's own fields, and a Board
// must not outlive it.
struct RatingScreen::Board {
    eng::ui::ScrollView* Container;
    std::vector<RaitingElement*>& Elements;
    std::optional<std::vector<RaitingData>>& Data;
    bool& Updated;
};

RatingScreen::Board RatingScreen::BoardOf(bool daily) {
    if (daily) {
        return Board{_containerDaily, _elementsDaily, _currentDataDaily, DailyUpdated};
    }
    return Board{_container, _elements, _currentData, CommonUpdated};
}

// Ignores null, so callers can pass widgets that were not set.
void RatingScreen::Show(eng::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

eng::Task<void> RatingScreen::Open() {
    for (RaitingElement* row : _elements) {
        Show(&row->GetGameObject(), false);
    }
    for (RaitingElement* row : _elementsDaily) {
        Show(&row->GetGameObject(), false);
    }
    Show(_emptyObj, false);
    // Dropped before connecting, so opening again without a close does not make one tap run a
    // handler twice.
    _listeners.DisconnectAll();
    _listeners.Connect(_return, [this] { Close().Forget(); });
    _listeners.Connect(_allTime, [this] { ActivateAllTime(); });
    _listeners.Connect(_daily, [this] { ActivateDaily(); });
    _listeners.Connect(_nameButton, [this] { ChooseName(); });
    if (_nameNote != nullptr) {
        Show(&_nameNote->GetGameObject(), false);
    }
    if (_replayNote != nullptr) {
        Show(&_replayNote->GetGameObject(), false);
    }
    // ActivateAllTime and ActivateDaily return at once for the tab that is already current.
    // Choosing the other one makes sure SwitchTabs runs, and with it the load.
    if (IsDailyOpen) {
        ActivateAllTime();
    } else {
        ActivateDaily();
    }
    co_await BasePanel::Open();
}

eng::Task<void> RatingScreen::Close() {
    if (!GetGameObject().ActiveSelf()) {
        co_return;
    }
    _listeners.DisconnectAll();
    // With the flags cleared, the next visit to each tab asks the provider again. The rows
    // themselves stay in _currentData and _currentDataDaily, where Fill can still use them if that
    // request fails.
    DailyUpdated = false;
    CommonUpdated = false;
    // Raised before the base close is awaited, so an answer arriving while the panel is still
    // closing is dropped already.
    ++_openSerial;
    co_await BasePanel::Close();
}

void RatingScreen::ActivateAllTime() {
    if (!IsDailyOpen) {
        return;
    }
    SwitchTabs(false);
}

void RatingScreen::ActivateDaily() {
    if (IsDailyOpen) {
        return;
    }
    SwitchTabs(true);
}

void RatingScreen::SwitchTabs(bool daily) {
    const eng::TweenDef def = eng::tweens::Def(TAB_SCALE_SECONDS);
    eng::ui::Button* current = daily ? _daily : _allTime;
    eng::ui::Button* other = daily ? _allTime : _daily;
    if (other != nullptr) {
        eng::tweens::Scale(other->GetGameObject().GetTransform(), TAB_SCALE_OFF, def);
    }
    if (current != nullptr) {
        eng::tweens::Scale(current->GetGameObject().GetTransform(), 1.0f, def);
    }
    if (_containerDaily != nullptr) {
        Show(&_containerDaily->GetGameObject(), daily);
    }
    if (_container != nullptr) {
        Show(&_container->GetGameObject(), !daily);
    }
    eng::ui::Text* currentCaption = daily ? _dailyText : _allTimeText;
    eng::ui::Text* otherCaption = daily ? _allTimeText : _dailyText;
    if (currentCaption != nullptr) {
        currentCaption->SetColor(CURRENT_CAPTION);
    }
    if (otherCaption != nullptr) {
        otherCaption->SetColor(eng::Color::White());
    }
    // Must be set before GetCurrentRaiting, which picks the board to check and load from this
    // flag.
    IsDailyOpen = daily;
    GetCurrentRaiting();
}

// Brings the notices in line with the sign-in state, then loads the current board if it has not
// been drawn since the last close. It runs after each tab switch and again once a name has been
// accepted.
void RatingScreen::GetCurrentRaiting() {
    const bool signedIn = eng::Services::GameServices().IsSignedIn();
    eng::Log::Info(std::string("Test_v: IsAuthenticated : ") + (signedIn ? "True" : "False"));
    Show(_requireObj, !signedIn);
    ShowNameStep(signedIn);
    UpdateRefusedNote();
    // Signed out, the sign-in notice stands alone: no request is made and the empty-board notice
    // is kept down.
    if (!signedIn) {
        Show(_emptyObj, false);
        return;
    }
    // Returning to a drawn board costs no request. Only the empty notice is worked out again,
    // because it may still reflect the other tab.
    if (IsDailyOpen ? DailyUpdated : CommonUpdated) {
        UpdateEmptyNotice();
        return;
    }
    Show(_emptyObj, false);
    Show(_loadIndicator, true);
    if (IsDailyOpen) {
        LoadLeadDaily();
    } else {
        LoadLeadCommon();
    }
}

void RatingScreen::LoadLeadDaily() {
    eng::FlowLog::Error("TestLB: LoadLeadDaily");
    LoadLeaderboard(true);
}

void RatingScreen::LoadLeadCommon() {
    LoadLeaderboard(false);
}

// First of two requests: finds the tab's board in the provider's list, then asks for its scores.
// The tab is captured as `daily` rather than read from IsDailyOpen later, since the player may
// switch tabs before the answer comes.
void RatingScreen::LoadLeaderboard(bool daily) {
    eng::Ref<RatingScreen> self(this);
    const unsigned serial = _openSerial;
    eng::Services::GameServices().LoadLeaderboards([self, serial, daily](
                                                       const std::vector<eng::Leaderboard>& boards,
                                                       const std::string& error) {
        // The panel is tested first, because its serial can be read only while it still exists.
        if (!self || self->_openSerial != serial) {
            return;
        }
        if (!error.empty()) {
            eng::Log::Info("Test: Request to load leaderboards failed with error. Error: " + error);
            return;
        }
        const std::string id = daily ? DAILY_BOARD : ALL_TIME_BOARD;
        const eng::Leaderboard* found = nullptr;
        for (const eng::Leaderboard& board : boards) {
            if (board.Id == id) {
                found = &board;  // the last match counts
            }
        }
        if (found == nullptr) {
            // Nothing to ask for: the board is drawn empty instead of loading for ever.
            eng::Log::Warning("Leaderboard " + id + " is not listed by the provider");
            // An empty list replaces the rows of any earlier load, which Fill would otherwise draw
            // again.
            self->BoardOf(daily).Data = std::vector<RaitingData>{};
            self->Fill(daily);
            return;
        }
        // Copied because the provider's list is const and the query size and time scope are set
        // for this request.
        eng::Leaderboard board = *found;
        board.QuerySize = QUERY_SIZE;
        board.TimeScope =
            daily ? eng::LeaderboardTimeScope::Today : eng::LeaderboardTimeScope::AllTime;
        if (daily) {
            eng::FlowLog::Error("TestLB: LoadDailyScores");
            self->LoadDailyScores(board);
        } else {
            eng::FlowLog::Error("TestLB: LoadLBScores");
            self->LoadCommonScores(board);
        }
    });
}

void RatingScreen::LoadDailyScores(const eng::Leaderboard& board) {
    LoadScores(board, true);
}

void RatingScreen::LoadCommonScores(const eng::Leaderboard& board) {
    LoadScores(board, false);
}

// Second request. The serial is taken afresh here, which is sound because the caller has just
// checked its own against the current value.
void RatingScreen::LoadScores(const eng::Leaderboard& board, bool daily) {
    eng::Ref<RatingScreen> self(this);
    const unsigned serial = _openSerial;
    eng::Services::GameServices().LoadScores(
        board, [self, serial, daily](const eng::LeaderboardScores& scores) {
            if (self && self->_openSerial == serial) {
                self->OnScores(scores, daily);
            }
        });
}

// Turns the provider's answer into rows, adds a row for the player where needed, stores the result
// and draws it. A failed answer leaves the stored rows untouched.
void RatingScreen::OnScores(const eng::LeaderboardScores& scores, bool daily) {
    Board board = BoardOf(daily);
    if (!scores.Error.empty()) {
        eng::FlowLog::Error("Test: Failed loading top scores with error : " + scores.Error);
        Fill(daily);  // from the rows of the previous load, if any
        return;
    }
    eng::Log::Info("Test: Scores loaded : " + scores.ToString());
    const std::string name = PlayerName();
    std::vector<RaitingData> rows;
    // One place more than the listed scores, for the player's own row: 10 scores may give 11 rows.
    rows.reserve(scores.Scores.size() + 1);
    for (const eng::LeaderboardScore& score : scores.Scores) {
        rows.push_back(RaitingData::FromScore(score, name));
    }
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [](const RaitingData& row) { return row.ThisPlayer; });
    const SaveData* record = PlayerRecord::Get();
    // The provider's entry takes precedence over the local record. When there is one, the local
    // record is not used, even if the entry is then left out as already listed or, on the daily
    // board, as not from today.
    if (scores.PlayerScore) {
        // The provider's own entry for the player, when the top does not hold it already; on
        // the daily board only when it was reported today (by calendar date).
        if (!listed && (!daily || Calendar::IsToday(scores.PlayerScore->Date))) {
            rows.push_back(RaitingData::FromScore(*scores.PlayerScore, name));
        }
    } else if (record != nullptr) {
        if (!daily) {
            rows.push_back(RaitingData::Local(name, record->Record));
        } else if (Calendar::IsToday(record->DailyRecordDate)) {
            rows.push_back(RaitingData::Local(name, record->DailyRecord));
        }
    }
    // The Board member is a reference, so this replaces the panel's stored rows, which Fill looks
    // up again.
    board.Data = std::move(rows);
    Fill(daily);
}

// Redraws from the stored rows without asking the provider.
void RatingScreen::UpdateRaitingDaily() {
    Fill(true);
}

void RatingScreen::UpdateRaiting() {
    Fill(false);
}

// Draws one board from its stored rows: sorts them, reuses or creates row views, then hides the
// views that have nothing to show. It may run for the tab that is not current, when an answer
// arrives after a switch.
void RatingScreen::Fill(bool daily) {
    Board board = BoardOf(daily);
    // For the hidden tab the container stays as it is, so a late answer does not bring it up over
    // the current one.
    if (IsDailyOpen == daily) {
        if (board.Container != nullptr) {
            Show(&board.Container->GetGameObject(), true);
        }
        Show(_requireObj, false);
    }
    // Stands in for a board that was never loaded, so both cases share the path for no rows.
    std::vector<RaitingData> empty;
    std::vector<RaitingData>& rows = board.Data ? *board.Data : empty;
    // Sorts the stored rows in place, highest score first. Being stable, it leaves equal scores in
    // the order they were added, so the player's extra row, added last, comes after listed rows
    // with the same score.
    std::stable_sort(rows.begin(), rows.end(), [](const RaitingData& a, const RaitingData& b) {
        return a.Record > b.Record;
    });
    // Updated is not set on this path, so coming back to the tab asks the provider again.
    if (rows.empty()) {
        for (RaitingElement* row : board.Elements) {
            row->IsActive = false;
            Show(&row->GetGameObject(), false);
        }
        eng::FlowLog::Error("No Raiting Data");
        // Nothing will arrive for this board until it is asked again: no endless loading.
        Show(_loadIndicator, false);
        UpdateEmptyNotice();
        return;
    }
    // Provider ranks and a locally built row cannot be mixed in one numbering, so a single local
    // row switches the whole board to positions.
    const bool isFakeArrive = std::any_of(rows.begin(), rows.end(),
                                          [](const RaitingData& row) { return row.IsFakeValue; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RaitingElement* row = nullptr;
        // Views are kept between fills and created only when short: with 8 views and 11 rows, rows
        // 0 to 7 reuse them and rows 8 to 10 come from _pfb. If no view can be made, the row is
        // skipped.
        if (i < board.Elements.size()) {
            row = board.Elements[i];
            Show(&row->GetGameObject(), true);
        } else if (_pfb && board.Container != nullptr && board.Container->Content() != nullptr) {
            row = _pfb(*board.Container->Content(), i);
            if (row != nullptr) {
                board.Elements.push_back(row);
            }
        }
        if (row != nullptr) {
            row->SetData(rows[i], isFakeArrive);
            row->Watch = [this](const RaitingData& data) { WatchReplay(data); };
        }
    }
    // Rows left over from a longer fill would show stale entries.
    for (std::size_t i = rows.size(); i < board.Elements.size(); ++i) {
        board.Elements[i]->IsActive = false;
    }
    Show(_loadIndicator, false);
    // Catches both the leftover views and the rows whose score of 0 made SetData clear the flag.
    for (RaitingElement* row : board.Elements) {
        if (!row->IsActive) {
            Show(&row->GetGameObject(), false);
        }
    }
    // Set only after rows were handled; from here until the next close GetCurrentRaiting does not
    // load this board again.
    board.Updated = true;
    UpdateEmptyNotice();
}

// Callers that finish a load must hide the load indicator first, since the notice stays down while
// that or the sign-in notice is up.
void RatingScreen::UpdateEmptyNotice() {
    if (_emptyObj == nullptr) {
        return;
    }
    Board board = BoardOf(IsDailyOpen);
    const bool drawn = (_loadIndicator == nullptr || !_loadIndicator->ActiveSelf()) &&
                       (_requireObj == nullptr || !_requireObj->ActiveSelf());
    // Looks at the views rather than the data: a board whose only rows have a score of 0 holds
    // data but shows nothing, and counts as empty.
    const bool anyRow =
        std::any_of(board.Elements.begin(), board.Elements.end(),
                    [](RaitingElement* row) { return row->GetGameObject().ActiveSelf(); });
    Show(_emptyObj, drawn && !anyRow);
}

void RatingScreen::ShowNameStep(bool signedIn) {
    // A name is offered only while signed out, and only by a provider that supports choosing one.
    const bool offered = !signedIn && eng::Services::GameServices().OffersNameChoice();
    Show(_nameStep, offered);
    if (_signInLabel != nullptr) {
        const char* term = offered ? CHOOSE_NAME_TERM : SIGN_IN_TERM;
        if (_signInLabel->Term != term) {
            _signInLabel->Term = term;
            _signInLabel->Refresh();
        }
    }
}

// Asks the provider afresh on each call, so the line disappears again once there is no refusal to
// report.
void RatingScreen::UpdateRefusedNote() {
    if (_refusedNote == nullptr) {
        return;
    }
    std::optional<eng::IGameServices::ScoreRefusal> refusal =
        eng::Services::GameServices().LastRefusal();
    if (refusal) {
        _refusedNote->SetText(LocalizedLabel::Format(
            LocalizedLabel::Translate("rating_not_accepted"), std::to_string(refusal->Score)));
    }
    Show(&_refusedNote->GetGameObject(), refusal.has_value());
}

void RatingScreen::ChooseName() {
    // One request at a time: _choosingName blocks further calls until the answer arrives, whether
    // or not there is a button to disable.
    if (_nameField == nullptr || _choosingName) {
        return;
    }
    _choosingName = true;
    if (_nameButton != nullptr) {
        _nameButton->SetInteractable(false);
    }
    eng::Ref<RatingScreen> self(this);
    const unsigned serial = _openSerial;
    eng::Services::GameServices().ChooseName(
        _nameField->GetText(), [self, serial](const eng::IGameServices::NameChoice& choice) {
            if (!self) {
                return;
            }
            // Released before the serial is compared. Otherwise closing the panel during the
            // request would leave the button disabled and later attempts blocked.
            self->_choosingName = false;
            if (self->_nameButton != nullptr) {
                self->_nameButton->SetInteractable(true);
            }
            if (self->_openSerial != serial) {
                return;
            }
            if (choice.Ok) {
                // Checks the sign-in state again, which takes the notice down and loads the board
                // if the provider now reports the player as signed in.
                self->GetCurrentRaiting();
                return;
            }
            eng::Log::Info("The name was not taken: " + choice.Code + " (" + choice.Message + ")");
            if (LocalizedLabel* note = self->_nameNote) {
                // Codes without a text of their own fall back to the general failure message.
                note->Term = choice.Code == "name_taken" ? "rating_name_taken"
                             : choice.Code == "bad_name" ? "rating_name_rules"
                             : choice.Code == "offline"  ? "rating_name_offline"
                                                         : "rating_name_failed";
                Show(&note->GetGameObject(), true);
                note->Refresh();
            }
        });
}

// Example: "/replays/endless/alltime/A b" loses its 9-character prefix and becomes
// "endless-alltime-A_b.mgreplay". Slashes turn into dashes and dots into underscores, so the
// result is a single file name without folder parts. Characters outside ASCII give one underscore
// per byte.
std::string RatingScreen::DownloadedName(const std::string& replay) {
    std::string name;
    for (char c : replay.rfind("/replays/", 0) == 0 ? replay.substr(9) : replay) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += plain ? c : (c == '/' ? '-' : '_');
    }
    // The cut at 120 comes before the 9-character extension is added, so the extension survives
    // and the whole name has at most 129 characters.
    return (name.empty() ? std::string("replay") : name.substr(0, 120)) + ".mgreplay";
}

// Starts the download and passes the bytes to SaveReplay. No serial is compared here, so closing
// the panel does not cancel the download, the save or the playback; only the note needs the panel.
void RatingScreen::WatchReplay(const RaitingData& row) {
    eng::LeaderboardScore score;
    score.PlayerName = row.Name;
    score.Replay = row.Replay;
    const std::string name = row.Name;
    const std::string path =
        eng::Paths::DataDir() + "/" + DOWNLOADED_FOLDER + "/" + DownloadedName(row.Replay);
    eng::Ref<RatingScreen> self(this);
    eng::Services::GameServices().LoadReplay(
        score, [self, name, path](const std::string& bytes, const std::string& error) {
            if (!error.empty()) {
                eng::Log::Warning("The replay of " + name + " could not be fetched: " + error);
                if (self) {
                    // An empty path selects the "not available" text.
                    self->ShowReplayNote({});
                }
                return;
            }
            eng::Log::Info("Fetched the replay of " + name + " (" + std::to_string(bytes.size()) +
                           " bytes)");
            SaveReplay(self, name, path, bytes).Forget();
        });
}

// Every local before the first suspension and no early co_return: the compiler mishandles
// locals after one.
eng::Task<void> RatingScreen::SaveReplay(eng::Ref<RatingScreen> self, std::string name,
                                         std::string path, std::string bytes) {
    // The disk work runs on another thread. The bytes are moved into the task, while the path is
    // copied because it is needed again for the log, the note and playback.
    auto saving = std::make_shared<std::future<bool>>(
        std::async(std::launch::async, [path, bytes = std::move(bytes)] {
            const std::string folder = path.substr(0, path.rfind('/'));
            // The folder must exist before the write; if it cannot be made, the write is not tried
            // and the result is false.
            return eng::AtomicFile::EnsureDirectory(folder) && eng::AtomicFile::Write(path, bytes);
        }));
    // The wait condition holds only this plain pointer; `saving`, a local of the suspended
    // coroutine, keeps the future alive meanwhile.
    std::future<bool>* pending = saving.get();
    co_await eng::async::WaitUntil([pending] {
        // A zero timeout only polls, so the frame is not held up by the disk.
        return pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The future is ready, so this does not block. It may be called once only, hence the stored
    // result.
    const bool saved = saving->get();
    if (saved) {
        eng::Log::Info("The replay of " + name + " is saved as " + path);
    } else {
        eng::Log::Warning("The replay of " + name + " could not be saved as " + path);
    }
    // The panel may have gone during the write. PlayReplay is static, so playback below does not
    // depend on it.
    if (self) {
        self->ShowReplayNote(saved ? path : std::string());
    }
    if (saved && PlayReplay) {
        PlayReplay(name, path);
    }
}

void RatingScreen::ShowReplayNote(const std::string& savedPath) {
    if (_replayNote == nullptr) {
        return;
    }
    if (savedPath.empty()) {
        _replayNote->SetText(LocalizedLabel::Translate("rating_replay_missing"));
    } else {
        const char* home = std::getenv("HOME");
        // The slash at the end keeps the match to whole folder names: with HOME "/home/user",
        // "/home/user/a" is shown as "~/a" but "/home/user2/a" stays as it is. An unset or empty
        // HOME leaves the path in full.
        const std::string prefix = home != nullptr && *home != '\0' ? std::string(home) + "/" : "";
        const std::string shown = !prefix.empty() && savedPath.rfind(prefix, 0) == 0
                                      ? "~/" + savedPath.substr(prefix.size())
                                      : savedPath;
        _replayNote->SetText(
            LocalizedLabel::Format(LocalizedLabel::Translate("rating_replay_saved"), shown));
    }
    Show(&_replayNote->GetGameObject(), true);
    // Both notes occupy the same place, so the refusal gives way.
    if (_refusedNote != nullptr) {
        Show(&_refusedNote->GetGameObject(), false);
    }
}
