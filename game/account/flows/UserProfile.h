#pragma once

#include <string>
#include <string_view>

#include "account/net/UserProfileData.h"
#include "core/Event.h"

namespace VelmoraID {

// The signed-in user for the whole process, and the stored sign-in that the next launch
// restores. The stored value is sealed with the device key (StoredProfile); the token never
// reaches a log. Main thread only.
class UserProfile {
  public:
    using UserProfileData = VelmoraID::UserProfileData;

    // Sent in place of token and mail hash when nobody is signed in.
    static constexpr std::string_view GUEST = "0";

    // Raised after every successful Authorize, a restored sign-in included.
    inline static eng::Event<> OnAuthorizationSuccess;

    static bool IsAuthorized() { return _isAuthorized; }
    static const std::string& MailHash() { return _mailHash; }
    static const std::string& Nickname() { return _nickname; }
    static const std::string& Token() { return _token; }

    // Signs a user in (replacing one who is signed in) and stores the sign-in. When the device
    // key cannot be had, nothing is stored (never in the clear) and the sign-in lasts for this
    // run; that is logged.
    static void Authorize(std::string_view mailHash, std::string_view nickname,
                          std::string_view token);
    // Signs the user out and deletes the stored sign-in; nothing while signed out. Raises nothing.
    static void LogOut();
    // Restores the stored sign-in, if any, through Authorize; returns whether one was restored.
    // A stored value that cannot be read is logged and removed, and the player stays signed out.
    static bool TryRestoreAuthorization();

    // Signed out, no listeners, the device key to be read again; storage untouched (tests).
    static void Reset();

  private:
    inline static bool _isAuthorized = false;
    inline static std::string _mailHash;
    inline static std::string _nickname;
    inline static std::string _token;
};

}  // namespace VelmoraID
