#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entries for the parsers of stored game data. Each reads arbitrary bytes the way the save
// module reads a stored setting, must never crash, hang or throw, and traps when a property
// breaks: a value that reads must write back to text that reads as the same value, and writing
// it again gives the same text. Called by the libFuzzer targets of this folder and by the gtest
// smoke test in tests/game/persistence.

// The bytes as the stored player record ("LocalData"); true when they read as a record.
bool FuzzSaveData(const std::uint8_t* data, std::size_t size);
// The bytes as a saved field ("runtime"); true when they read as a list of spheres.
bool FuzzSpheresState(const std::uint8_t* data, std::size_t size);
