#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entries for what the engine reads from outside: the settings store's file, the cloud
// folder's file, the deployment settings and automation script lines. Each takes arbitrary
// bytes, must never crash, hang or leak, and traps when a property breaks. Run by the libFuzzer
// targets of this folder (scripts/fuzz-smoke.sh runs each briefly with the tests).
namespace eng::fuzz {

// The bytes as <data-dir>/prefs.json at start-up: what loads writes back to a file that loads
// as the same settings.
int StoreFile(const std::uint8_t* data, std::size_t size);
// The bytes as the cloud folder's keyvalue.json: a synchronize that sends a value always
// leaves a readable file holding it.
int CloudFile(const std::uint8_t* data, std::size_t size);
// The bytes as a deployment settings file; every key reads as text, integer and boolean.
int DeploymentText(const std::uint8_t* data, std::size_t size);
// The bytes as script lines run against an engine with an empty scene: every answer has "cmd"
// and "ok", a line the grammar refuses does nothing, and no command outlasts its bounds.
int ScriptLines(const std::uint8_t* data, std::size_t size);

}  // namespace eng::fuzz
