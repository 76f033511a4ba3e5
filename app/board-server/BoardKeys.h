#pragma once

#include <string>
#include <string_view>

namespace BoardServer {

// Where everything lives in Redis. Every key of one board carries the hash tag {board:<id>}, so
// on a cluster a board's sorted sets, its stream, submissions, pending and listed replays share
// one slot and each script that changes them runs on one node. Players hash by their own id.
struct BoardKeys {
    std::string Board;

    std::string Tag() const { return "mg:{board:" + Board + "}"; }
    std::string AllTime() const { return Tag() + ":alltime"; }
    std::string Daily(std::string_view day) const { return Tag() + ":daily:" + std::string(day); }
    // Listed replays of a board's scope: player id -> replay bytes, only for the top scores.
    std::string Replays(std::string_view scopeKey) const {
        return std::string(scopeKey) + ":replays";
    }
    std::string Submission(std::string_view id) const { return Tag() + ":sub:" + std::string(id); }
    // The replay of a submission until its verification settles it.
    std::string PendingReplay(std::string_view id) const {
        return Tag() + ":pending:" + std::string(id);
    }
    std::string SettledCount() const { return Tag() + ":settled"; }
    // The board's submissions waiting for verifiers, read by the consumer group below.
    std::string Stream() const { return Tag() + ":submissions"; }
    static std::string Group() { return "verifiers"; }
};

// Players and their names share one slot, so a registration claims the name and writes the
// player in one script. Rate windows hash by the player, away from that slot.
struct PlayerKeys {
    static std::string Player(std::string_view id) {
        return "mg:{players}:player:" + std::string(id);
    }
    // Lower-cased display name -> player id.
    static std::string Names() { return "mg:{players}:names"; }
    static std::string RateWindow(std::string_view id, long long window) {
        return "mg:{rate:" + std::string(id) + "}:" + std::to_string(window);
    }
};

}  // namespace BoardServer
