#pragma once

namespace VelmoraID {

// The result of a look-up that may find nothing.
template <class T>
struct ValueResult {
    bool IsFound = false;
    T Value{};
};

}  // namespace VelmoraID
