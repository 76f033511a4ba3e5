#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entry functions for every parser of outside data in game/account/net: the reply records
// of the account service, the reply mapping, and the request records the development service
// reads. Each takes arbitrary bytes, must never crash, hang or leak, and traps when a property
// breaks (a record that reads must write back to text that reads as the same record). Called by
// the libFuzzer targets of this folder and by the gtest smoke test in tests/game/account/net.
namespace VelmoraID::Fuzz {

int RequestOkResult(const std::uint8_t* data, std::size_t size);
int AccountResult(const std::uint8_t* data, std::size_t size);
int AccountLoginResult(const std::uint8_t* data, std::size_t size);
int PingResult(const std::uint8_t* data, std::size_t size);
int RequestErrorResult(const std::uint8_t* data, std::size_t size);
int TechErrorResult(const std::uint8_t* data, std::size_t size);
// The first byte picks the HTTP status (or a transport failure); the rest is the reply body.
int ReplyMapping(const std::uint8_t* data, std::size_t size);
// A form-escaped body as the development service receives it, read as every request record.
int RequestRecords(const std::uint8_t* data, std::size_t size);
// The stored sign-in as the settings store hands it back: sealed, plain or damaged.
int StoredProfile(const std::uint8_t* data, std::size_t size);

}  // namespace VelmoraID::Fuzz
