#pragma once

// An app-wide service the bootstrap starts synchronously, once per process.
class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};
