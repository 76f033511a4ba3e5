#pragma once

class ISphereExtention;

// Hands out sphere extensions to the default session now and then.
class IExtentionsSource {
  public:
    virtual ~IExtentionsSource() = default;
    // A new extension instance, or null when none is due.
    virtual ISphereExtention* GetRandomEx() = 0;
};
