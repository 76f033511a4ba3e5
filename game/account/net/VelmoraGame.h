#pragma once

#include <string_view>

namespace VelmoraID {

struct GameOption {
    int Id = 0;
};

// The game's identity at the account service. Id is set once at start-up from the
// deployment setting "account.game_id"; Version is the app's version as set in the build.
class VelmoraGame {
  public:
    static int Id();
    static std::string_view Version();
    static void SetupGame(const GameOption& option);

  private:
    static int _id;
};

}  // namespace VelmoraID
