#pragma once

#include <atomic>
#include <string>

namespace eng {

// A stored text built on the settings store's writer thread from a snapshot the frame thread
// took: a large value (a record, a whole field) then costs the frame only its snapshot. The owner
// fills the snapshot, hands the object to SettingsStore::SetComposed and leaves it untouched until
// the store gives it back through Release (on the frame thread), so objects can be pooled.
class SettingsComposition {
  public:
    virtual ~SettingsComposition() = default;

    // Writer thread: the text to store, into `text` (its buffer is kept from earlier uses).
    // False: nothing is stored and the key keeps what it held.
    virtual bool Compose(std::string& text) = 0;
    // Frame thread: the store is done with this object.
    virtual void Release() = 0;

  private:
    friend class SettingsStore;
    friend class SettingsWriter;

    enum State : int { Waiting, Composed, Failed };

    std::string _key;
    std::string _text;
    std::atomic<int> _state{Waiting};
    // A later set, delete or composition of the same key replaced it (frame thread only).
    bool _superseded = false;
};

}  // namespace eng
