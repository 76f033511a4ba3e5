/*
 * Answers name and replay requests for providers that override neither: both refuse one frame
 * later instead of inside the call.
 */
#include "services/IGameServices.h"

#include <memory>

#include "services/internal/FrameDelivery.h"

namespace eng {
namespace {

// The defaults belong to no instance that could go away first.
std::shared_ptr<const void> Forever() {
    static const std::shared_ptr<const void> owner = std::make_shared<int>(0);
    return owner;
}

}  // namespace

// The name is ignored; an empty callback is skipped, because calling an empty std::function
// throws.
void IGameServices::ChooseName(std::string_view, NameCallback done) {
    services::DeliverLater(1, Forever(), [done] {
        if (done) {
            done(NameChoice{false, "not_offered", "this provider takes no names"});
        }
    });
}

void IGameServices::LoadReplay(const LeaderboardScore&, ReplayCallback done) {
    services::DeliverLater(1, Forever(), [done] {
        if (done) {
            done(std::string(), "this provider keeps no replays");
        }
    });
}

}  // namespace eng
