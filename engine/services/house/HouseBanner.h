#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "services/house/HouseAdsSettings.h"

namespace eng {
namespace ui {
class Image;
class Text;
}  // namespace ui

// The house banner: a strip of the standard banner height along the bottom of the screen that
// shows one of the campaigns, turning to the next every few seconds; a tap opens its place.
class HouseBanner : public Component {
  public:
    // 50 of the 640 points of a phone's height, in the 1080×1920 reference layout.
    static constexpr float REFERENCE_HEIGHT = 150.0f;
    static constexpr int SORT_ORDER = 4000;
    static constexpr float TURN_SECONDS = 8.0f;
    static constexpr const char* OBJECT_NAME = "HouseBanner";

    static HouseBanner& Create(std::vector<HouseCampaign> campaigns);

    void Update() override;
    // Opens the shown campaign's place (the strip's tap).
    void Press();
    const HouseCampaign& Shown() const { return _campaigns[_index]; }

  private:
    // The campaign at index, or the next one the app can open.
    void ShowCampaign(std::size_t index);

    std::vector<HouseCampaign> _campaigns;
    std::size_t _index = 0;
    float _shownFor = 0.0f;
    ui::Image* _back = nullptr;
    ui::Image* _art = nullptr;
    ui::Text* _name = nullptr;
    ui::Text* _tagline = nullptr;
    ui::Text* _caption = nullptr;
    GameObject* _play = nullptr;
    std::string _language;
};

}  // namespace eng
