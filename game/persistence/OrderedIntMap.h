#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text keys to counts, kept in the order they were added, as the record's JSON objects are
// written.
class OrderedIntMap {
  public:
    using Entry = std::pair<std::string, int>;

    // The count under `key`; a missing key is appended with 0 first.
    int& operator[](std::string_view key) {
        if (int* value = Find(key)) {
            return *value;
        }
        _entries.emplace_back(std::string(key), 0);
        return _entries.back().second;
    }
    int* Find(std::string_view key) {
        for (Entry& entry : _entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const int* Find(std::string_view key) const {
        return const_cast<OrderedIntMap*>(this)->Find(key);
    }
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // Appends and returns true only when the key is missing.
    bool TryAdd(std::string_view key, int value) {
        if (ContainsKey(key)) {
            return false;
        }
        _entries.emplace_back(std::string(key), value);
        return true;
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }
    bool operator==(const OrderedIntMap&) const = default;

  private:
    std::vector<Entry> _entries;
};
