#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/IGameServices.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

namespace eng {
struct ShareResult;
class GameObject;
class Texture;
namespace ui {
class RatioFitter;
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace eng
class RateUsScreen;

// The end screen of an endless game: score, record and the picture of the final glass, which the
// player can share.
class EndGame : public BasePanel {
  public:
    eng::ui::RawImage* _image = nullptr;
    // Keeps the picture at its aspect ratio inside its frame.
    eng::ui::RatioFitter* _aspectRatioFitter = nullptr;
    eng::ui::Text* _score = nullptr;
    // The all-time best, read from the record when the screen opens; optional.
    eng::ui::Text* _record = nullptr;
    // Shown, with a little jump, when the score beat the best so far; optional.
    eng::GameObject* _newBest = nullptr;
    // Where the shared picture went (or why it did not); optional.
    eng::ui::Text* _shareNote = nullptr;
    // "Not accepted" when the online boards refuse this game's score; optional.
    eng::ui::Text* _refusedNote = nullptr;
    eng::ui::Button* _share = nullptr;
    eng::ui::Button* _retry = nullptr;
    // Starts a new endless game the way the menu's PLAY does; optional.
    eng::ui::Button* _playAgain = nullptr;
    std::function<void()> _startNewGame;
    eng::ui::Button* _ourGames = nullptr;
    eng::ui::Button* _raiting = nullptr;
    // "WATCH REPLAY": the game just played, in the replay viewer.
    eng::ui::Button* _watchReplay = nullptr;
    // Opens the last game's replay; set by the program (the end screen knows no replays).
    static inline std::function<void()> WatchReplay;
    // Artwork shown in Russian, and the one for every other language.
    eng::GameObject* _ruImage = nullptr;
    eng::GameObject* _enImage = nullptr;
    RateUsScreen* rateUsScreen = nullptr;
    // The other-games panel, opened directly over this screen.
    BasePanel* _screen = nullptr;

    // The picture of the field captured at the end of the game (owned by the panel from now on,
    // until it closes). Sizes the view over the next two frames.
    void SetImage(std::shared_ptr<eng::Texture> texture);
    // Also starts listening for the boards' verdict on it.
    void SetScore(int score);
    int ScoreData() const { return _scoreData; }
    bool IsNewBest() const { return _isNewBest; }
    const std::shared_ptr<eng::Texture>& ImageData() const { return _imageData; }

    // Tells the ad service a screen outside play is up. When not open yet: artwork by language,
    // the lose sound, the buttons, the fade. Every time: every fifth loss, until the player
    // rated, opens the rate-us prompt over it.
    eng::Task<void> Open() override;
    // Drops the buttons' listeners and frees the picture, then fades out. Not open: nothing.
    eng::Task<void> Close() override;
    // Shares the picture alone, as a JPG, through the system's share sheet.
    void ShareRecord();
    void OnDestroy() override;

  private:
    eng::Task<void> FitImage(std::uint64_t serial);
    void OpenRating();
    void OpenOurGames();
    void Retry();
    void PlayAgain();
    void ShowShareResult(const eng::ShareResult& result);
    void CelebrateNewBest();
    void OnScoreRefused(const eng::IGameServices::ScoreRefusal& refusal);
    void ShowRefused();
    // A path under the home folder as "~/...".
    static std::string ShortPath(const std::string& path);

    int _scoreData = 0;
    bool _isNewBest = false;
    // The boards refused this game's score (the answer may come before the screen opens).
    bool _refused = false;
    // The provider whose refusals are listened to.
    eng::IGameServices* _refusals = nullptr;
    std::shared_ptr<eng::Texture> _imageData;
    std::uint64_t _imageSerial = 0;
    // The leaderboards were opened over this screen since it opened.
    bool _ratingOpened = false;
    PanelListeners _listeners;
};
