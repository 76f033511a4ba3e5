#pragma once

#include <string>

#include "account/net/SecurityClient.h"
#include "account/ui/LoadingButtonWidget.h"
#include "ui/Button.h"

namespace VelmoraID {

// A code form's accept button can be pressed exactly while the typed code has its full length;
// the registration and the recovery flows share the rule.
inline void UpdateCodeAcceptButton(LoadingButtonWidget* accept, const std::string& code) {
    if (auto* button = accept != nullptr ? accept->Button() : nullptr) {
        button->SetInteractable(SecurityClient::ValidateVerificationCode(code));
    }
}

}  // namespace VelmoraID
