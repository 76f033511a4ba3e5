#pragma once

#include <stdexcept>
#include <string>

namespace VelmoraID {

// The argument errors ("plainText", "Key", "IV", "cipherText", "Small text size!").
// what() is exactly the documented text, so a sender's reading rule can pass it on.
class ArgumentError : public std::invalid_argument {
  public:
    explicit ArgumentError(const std::string& text) : std::invalid_argument(text) {}
};

}  // namespace VelmoraID
