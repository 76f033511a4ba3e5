#pragma once

#include <optional>
#include <string>

#include "online/BoardWire.h"

// Who this device is on the boards, kept in its own folder of the data directory:
// "player.key" holds the Ed25519 private key (made at first use, readable by the user only,
// never logged) and "player.json" the name the service registered for it
// ({"server", "player", "name"}). A registration counts only for the service it was made at.
class PlayerIdentity {
  public:
    static constexpr const char* KEY_FILE = "player.key";
    static constexpr const char* NAME_FILE = "player.json";

    PlayerIdentity(std::string directory, std::string server);

    // Reads what is stored; a damaged file is moved aside (logged) and counts as none.
    void Load();
    // The key, made and stored at first use; nothing (with the reason) when it cannot be kept.
    const PlayerKey* Key(std::string& error);
    // Whether the key was read or made already (Key() will not touch the disk).
    bool HasKey() const { return _key.has_value(); }

    bool IsRegistered() const { return !_name.empty() && _key.has_value(); }
    const std::string& Name() const { return _name; }
    std::string PlayerId() const { return _key ? _key->PlayerId() : std::string(); }
    // Stores the registered name atomically; false (logged) when it could not be written.
    bool SaveName(const std::string& name);

    const std::string& Directory() const { return _directory; }

  private:
    std::string _directory;
    std::string _server;
    std::optional<PlayerKey> _key;
    std::string _name;
};
