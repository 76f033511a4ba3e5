/*
 * Keeps the game's id, which reads 0 until SetupGame runs, beside the build's version text.
 */
#include "account/net/VelmoraGame.h"

namespace VelmoraID {

int VelmoraGame::_id = 0;

int VelmoraGame::Id() {
    return _id;
}

std::string_view VelmoraGame::Version() {
    return MG_APP_VERSION;
}

void VelmoraGame::SetupGame(const GameOption& option) {
    _id = option.Id;
}

}  // namespace VelmoraID
