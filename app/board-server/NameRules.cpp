/*
 * Checks a name's length, characters and spacing, and folds names to lower case; both work on
 * ASCII ranges alone, so the locale plays no part.
 */
#include "NameRules.h"

namespace BoardServer {
namespace {

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

}  // namespace

std::string NameRules::Problem(std::string_view name) {
    // Length goes first, because front() and back() below need a name that is not empty.
    if (name.size() < MIN_LENGTH || name.size() > MAX_LENGTH) {
        return "a name has 3 to 16 characters";
    }
    for (char c : name) {
        if (!Allowed(c)) {
            return "a name has only letters, digits, spaces and _ - .";
        }
    }
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string_view::npos) {
        return "a name neither starts nor ends with a space, nor has two in a row";
    }
    return {};
}

// "Ann_B" becomes "ann_b": only A to Z change, so names differing just in case fold to the same
// text.
std::string NameRules::Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

}  // namespace BoardServer
