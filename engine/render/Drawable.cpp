#include "render/Drawable.h"

namespace eng {
namespace {

std::vector<Drawable*>& Registry() {
    static std::vector<Drawable*> drawables;
    return drawables;
}

std::uint64_t g_nextCreationIndex = 0;

}  // namespace

Drawable::Drawable() : _creationIndex(++g_nextCreationIndex) {}

Drawable::~Drawable() {
    std::vector<Drawable*>& all = Registry();
    if (_slot < all.size() && all[_slot] == this) {
        all[_slot] = all.back();
        all[_slot]->_slot = _slot;
        all.pop_back();
    }
}

void Drawable::Awake() {
    // Joined on waking, when the object is attached; an object that never wakes never draws.
    std::vector<Drawable*>& all = Registry();
    _slot = all.size();
    all.push_back(this);
}

const std::vector<Drawable*>& Drawable::All() {
    return Registry();
}

}  // namespace eng
