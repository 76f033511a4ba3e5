#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/Object.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"
#include "shell/rating/RaitingData.h"

namespace eng {
class GameObject;
struct Leaderboard;
struct LeaderboardScores;
namespace ui {
class Button;
class InputField;
class RectTransform;
class ScrollView;
class Text;
}  // namespace ui
}  // namespace eng
class LocalizedLabel;
class RaitingElement;

// The leaderboards: the provider's daily ("ScoreDaily") and all-time ("Score") top 10 on two
// tabs, with one more row for the signed-in player when they are not among them. Boards load
// through the game-services provider, whose answers come on later frames; the panel only shows
// its load indicator meanwhile.
class RatingScreen : public BasePanel {
  public:
    static constexpr const char* DAILY_BOARD = "ScoreDaily";
    static constexpr const char* ALL_TIME_BOARD = "Score";
    static constexpr int QUERY_SIZE = 10;
    static constexpr float TAB_SCALE_SECONDS = 0.5f;
    static constexpr float TAB_SCALE_OFF = 0.8f;
    static constexpr const char* SIGN_IN_TERM = "rating_sign_in";
    static constexpr const char* CHOOSE_NAME_TERM = "rating_choose_name";

    // Plays a listed replay that a row's watch button fetched and saved (the player's name, the
    // saved file's path). Unset: the saved file is only shown.
    static inline std::function<void(const std::string&, const std::string&)> PlayReplay;
    // Where fetched replays are kept, under the data folder.
    static constexpr const char* DOWNLOADED_FOLDER = "replays/downloaded";
    // The saved file's name for a provider's replay name ("/replays/endless/alltime/<player>"):
    // its parts joined, only letters, digits, '-' and '_' kept.
    static std::string DownloadedName(const std::string& replay);

    // The scroll views of the all-time and the daily board; rows are created under their content.
    eng::ui::ScrollView* _container = nullptr;
    eng::ui::ScrollView* _containerDaily = nullptr;
    // The row template: builds row `index` under a board's content.
    std::function<RaitingElement*(eng::ui::RectTransform& content, std::size_t index)> _pfb;
    std::vector<RaitingElement*> _elements;
    std::vector<RaitingElement*> _elementsDaily;
    std::optional<std::vector<RaitingData>> _currentData;
    std::optional<std::vector<RaitingData>> _currentDataDaily;
    eng::ui::Button* _return = nullptr;
    eng::ui::Button* _allTime = nullptr;
    eng::ui::Button* _daily = nullptr;
    eng::ui::Text* _allTimeText = nullptr;
    eng::ui::Text* _dailyText = nullptr;
    // The sign-in notice.
    eng::GameObject* _requireObj = nullptr;
    // Its text; it asks for a name instead where the provider registers names.
    LocalizedLabel* _signInLabel = nullptr;
    // The "choose a name" step inside the notice: a field, a button, and why a name was refused.
    eng::GameObject* _nameStep = nullptr;
    eng::ui::InputField* _nameField = nullptr;
    eng::ui::Button* _nameButton = nullptr;
    LocalizedLabel* _nameNote = nullptr;
    // A line under the boards when the provider did not accept a reported score.
    eng::ui::Text* _refusedNote = nullptr;
    // In the same place: where a watched replay was saved, or that it is not available.
    eng::ui::Text* _replayNote = nullptr;
    eng::GameObject* _loadIndicator = nullptr;
    // Shown over a board that has no row to show once it has been drawn.
    eng::GameObject* _emptyObj = nullptr;

    bool IsDailyOpen = true;
    bool DailyUpdated = false;
    bool CommonUpdated = false;

    // Shows the tab other than the one current at the last close (the first open: all time).
    eng::Task<void> Open() override;
    // Drops the buttons' listeners and the boards' loaded flags, then fades out. Not shown:
    // nothing.
    eng::Task<void> Close() override;
    void ActivateAllTime();
    void ActivateDaily();
    void GetCurrentRaiting();
    void LoadLeadDaily();
    void LoadLeadCommon();
    void LoadDailyScores(const eng::Leaderboard& board);
    void LoadCommonScores(const eng::Leaderboard& board);
    void UpdateRaitingDaily();
    void UpdateRaiting();
    // Registers the name in the field with the provider; its refusal shows under the field.
    void ChooseName();
    // Fetches the row's replay, saves it under DOWNLOADED_FOLDER (off the frame), says where,
    // and hands it to PlayReplay.
    void WatchReplay(const RaitingData& row);

  private:
    struct Board;
    Board BoardOf(bool daily);
    void LoadLeaderboard(bool daily);
    void LoadScores(const eng::Leaderboard& board, bool daily);
    void OnScores(const eng::LeaderboardScores& scores, bool daily);
    void Fill(bool daily);
    void SwitchTabs(bool daily);
    // The empty-board notice: up when the current board is drawn and shows no row.
    void UpdateEmptyNotice();
    static void Show(eng::GameObject* object, bool shown);
    void ShowNameStep(bool signedIn);
    void UpdateRefusedNote();
    // The replay line in place of the refusal's; a path under the home folder as "~/...".
    void ShowReplayNote(const std::string& savedPath);
    static eng::Task<void> SaveReplay(eng::Ref<RatingScreen> self, std::string name,
                                      std::string path, std::string bytes);
    bool _choosingName = false;

    PanelListeners _listeners;
    // Counts closes: an answer asked for before the last close is dropped.
    unsigned _openSerial = 0;
};
