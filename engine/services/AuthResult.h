#pragma once

#include <optional>

#include "services/LocalPlayer.h"

namespace eng {

enum class AuthStatus { NotAvailable, Authenticating, Authenticated };

inline const char* AuthStatusName(AuthStatus status) {
    switch (status) {
        case AuthStatus::NotAvailable:
            return "NotAvailable";
        case AuthStatus::Authenticating:
            return "Authenticating";
        case AuthStatus::Authenticated:
            return "Authenticated";
    }
    return "NotAvailable";
}

// What a sign-in status event reports: the local player's status and, once known, the player.
struct AuthResult {
    AuthStatus Status = AuthStatus::NotAvailable;
    std::optional<LocalPlayer> Player;
};

}  // namespace eng
