/*
 * Builds the signed requests a test sends in a player's name. The id and the hex key are worked
 * out from the public key at each call, so they follow the key if it is replaced. A submission is
 * assembled and signed as a struct first, and its JSON form is made from that struct, so both
 * forms sign the same fields in the same way.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "BoardService.h"
#include "SubmissionSignature.h"
#include "account/net/Base64.h"

namespace BoardServer::testing {

// A player's device: a key of its own, a name, and the requests it signs.
struct TestPlayer {
    std::string Name;
    // Runs for each player built without an explicit key, so a test can write just a name and
    // still get a device of its own.
    SigningKey Key = *SigningKey::Generate();

    std::string Id() const { return SubmissionSignature::PlayerId(Key.PublicKey()); }
    std::string KeyHex() const { return SubmissionSignature::Hex(Key.PublicKey()); }

    std::string RegisterBody() const {
        const auto signature = Key.Sign(SubmissionSignature::RegisterMessage(Name, KeyHex()));
        return nlohmann::json{{"name", Name},
                              {"public_key", KeyHex()},
                              {"signature", SubmissionSignature::Hex(signature)}}
            .dump();
    }

    SubmitRequest Submit(const std::string& board, std::int64_t score, const std::string& replay,
                         const std::string& nonce = "n1", std::int64_t time = 1800000000) const {
        SubmitRequest request;
        request.Player = Id();
        request.Board = board;
        request.Score = score;
        request.Nonce = nonce;
        request.Time = time;
        request.Replay = replay;
        // A view of the caller's string, not a copy. The signature covers the hash of these bytes,
        // while the request carries the replay itself.
        const auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size());
        request.SignatureHex = SubmissionSignature::Hex(Key.Sign(SubmissionSignature::SubmitMessage(
            request.Player, board, score, SubmissionSignature::Sha256Hex(bytes), nonce, time)));
        return request;
    }

    // The body of POST /api/submissions for that game.
    std::string SubmitJson(const std::string& board, std::int64_t score, const std::string& replay,
                           const std::string& nonce = "n1") const {
        // No time can be passed here, so the default of 1800000000 is both signed and sent.
        const SubmitRequest request = Submit(board, score, replay, nonce);
        const auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size());
        return nlohmann::json{{"player", request.Player},
                              {"board", request.Board},
                              {"score", request.Score},
                              {"nonce", request.Nonce},
                              {"time", request.Time},
                              {"signature", request.SignatureHex},
                              {"replay", VelmoraID::Base64::Encode(bytes)}}
            .dump();
    }
};

}  // namespace BoardServer::testing
