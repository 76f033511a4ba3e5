#pragma once

// A seeded source of numbers whose sequence is the same on every machine.
class IRandom {
public:
    virtual ~IRandom() = default;
    virtual int Seed() const = 0;
    virtual void NewSeed() = 0;
    virtual void NewSeed(int seed) = 0;
    virtual float GetFloat() = 0;
    virtual float Range(float min, float max) = 0;
    virtual int Range(int min, int max) = 0;
};
