#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Fuzz entry for the development account service's request handler: form decoding, the
// signature and password checks and the database behind them. Must never crash, hang or leak;
// every answer is a 200 or 400 (404 for a path the service does not serve) with a JSON body.
namespace VelmoraID::Fuzz {

// Byte 0 picks the endpoint. Byte 1 picks how the rest is sent: even, as the raw form body the
// service receives; odd, as the fields of a request that the game's own request factory builds,
// signs and escapes (fields separated by '\n'), so the fuzzer reaches past the signature into the
// password and database paths.
int DevServiceRequest(const std::uint8_t* data, std::size_t size);

// Seed inputs: one request per endpoint as the game signs it, in both forms.
std::vector<std::string> DevServiceSeeds();

}  // namespace VelmoraID::Fuzz
