#pragma once

// Fresh seeds for the level generator and arcade levels past the authored list.
class RandomSeed {
  public:
    // Four bytes of the shared random source as a little-endian signed integer.
    static int Crypto();
    // The clock's millisecond tick count mixed with a fresh unique identifier's hash.
    static int Guid();
};
