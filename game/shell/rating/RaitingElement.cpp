/*
 * Fills one row view from a RaitingData and passes taps on its watch button to the Watch callback.
 * The tap handler reads the stored row and Watch when the tap comes, so both may be set or
 * replaced after Awake.
 */
#include "shell/rating/RaitingElement.h"

#include <string>

#include "core/GameObject.h"
#include "shell/rating/RaitingData.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

void RaitingElement::Awake() {
    if (_watch != nullptr) {
        _watch->OnClick.Subscribe([this] {
            if (Watch && !_data.Replay.empty()) {
                Watch(_data);
            }
        });
    }
}

void RaitingElement::SetData(const RaitingData& data, bool isFakeArrive) {
    IsActive = true;
    _data = data;
    if (_watch != nullptr) {
        _watch->GetGameObject().SetActive(!data.Replay.empty());
    }
    if (_image != nullptr) {
        _image->SetSprite(data.ThisPlayer ? _spriteThis : _spriteDefault);
    }
    if (_thisMark != nullptr) {
        _thisMark->SetActive(data.ThisPlayer);
    }
    const long long position = static_cast<long long>(GetGameObject().SiblingIndex()) + 1;
    std::string number = isFakeArrive ? std::to_string(position) : std::to_string(data.Rank);
    if (number == "-1") {
        number = std::to_string(position);
    }
    if (_number != nullptr) {
        _number->SetText(number);
    }
    if (_medal != nullptr) {
        // Only a one-character number can earn a medal: "2" gives place 2 and sprite index 1,
        // while "10" gives place 0 and hides it.
        const int place = number.size() == 1 ? number[0] - '0' : 0;
        const bool medal = place >= 1 && place <= MEDALS;
        if (medal) {
            _medal->SetSprite(_medalSprites[static_cast<std::size_t>(place - 1)]);
        }
        _medal->GetGameObject().SetActive(medal);
    }
    if (_name != nullptr) {
        _name->SetText(data.Name);
    }
    if (_score != nullptr) {
        _score->SetText(std::to_string(data.Record));
    }
    // Only the flag is cleared here; RatingScreen::Fill hides the object once the rows are filled.
    if (data.Record == 0) {
        IsActive = false;
    }
}
