#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "replay/ReplayData.h"

// The replay file: "MGRP", the format version, then the sections in a fixed order (header, start,
// frames, inputs, checks, result), each an id and a length, then a CRC-32 of all before it.
namespace ReplayCodec {

inline constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
// Frames a file may name at all (about 19 hours at 60 Hz): one run of frames is a few bytes, so
// without a bound a small file could ask for more memory than there is.
inline constexpr std::uint64_t MAX_FRAMES = std::uint64_t{1} << 22;

void Encode(const ReplayData& data, std::vector<std::uint8_t>& out);
// Frame lengths are kept as runs: equal frames (a virtual clock's) cost a few bytes in all, and
// the real clock's whole 1/8192 s steps one or two bytes each.
void EncodeFrames(std::span<const double> frames, std::vector<std::uint8_t>& out);

// False with `error` set on anything but a whole, well-formed file of this format version;
// `headerOnly` stops after the header and the result (no frames or inputs are read).
bool Decode(std::span<const std::uint8_t> file, ReplayData& data, std::string& error,
            bool headerOnly = false, std::size_t maxBytes = MAX_FILE_BYTES,
            std::uint64_t maxFrames = MAX_FRAMES);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace ReplayCodec
