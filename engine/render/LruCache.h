#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace eng {

// Values by key, least recently used first out when the total cost passes the budget or the
// entry count passes its limit. Hash and Eq may be transparent so that lookups by a view of the
// key allocate nothing. The evict callback runs for every entry that leaves (also on Clear).
template <class Key, class Value, class Hash = std::hash<Key>, class Eq = std::equal_to<>>
class LruCache {
  public:
    using EvictFn = std::function<void(const Key&, Value&)>;

    LruCache(std::size_t maxEntries, std::size_t maxCost, EvictFn onEvict = {})
        : _maxEntries(maxEntries), _maxCost(maxCost), _onEvict(std::move(onEvict)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value, now the most recently used; null when absent.
    template <class K>
    Value* Find(const K& key) {
        auto it = _map.find(key);
        if (it == _map.end()) {
            return nullptr;
        }
        _order.splice(_order.begin(), _order, it->second.Position);
        it->second.Used = _now;
        return &it->second.Item;
    }

    // Adds (or replaces) a value, then evicts what no longer fits; the new entry always stays.
    Value& Insert(Key key, Value value, std::size_t cost) {
        if (auto it = _map.find(key); it != _map.end()) {
            Remove(it);
        }
        auto [it, inserted] = _map.emplace(std::move(key), Node{std::move(value), cost, _now, {}});
        _order.push_front(&it->first);
        it->second.Position = _order.begin();
        _cost += cost;
        Trim(&it->first);
        return it->second.Item;
    }

    void Clear() {
        while (!_map.empty()) {
            Remove(_map.find(*_order.back()));
        }
    }

    std::size_t Count() const { return _map.size(); }
    std::size_t Cost() const { return _cost; }

    // The owner's clock (frames drawn, say): entries remember when they were last found or added.
    void SetNow(std::uint64_t now) { _now = now; }
    // Evicts every entry last used before `tick`; returns how many left.
    std::size_t EvictUnusedSince(std::uint64_t tick) {
        std::size_t evicted = 0;
        while (!_order.empty()) {
            auto it = _map.find(*_order.back());
            if (it->second.Used >= tick) {
                break;
            }
            Remove(it);
            ++evicted;
        }
        return evicted;
    }
    // Evicts entries used neither at this tick nor the one before until `cost` more fits. False,
    // with those entries left in place, when it cannot: evicting what the last tick used too
    // would only make the next tick miss it again, and again, each time it comes round.
    bool MakeRoomSparingRecent(std::size_t cost) {
        const std::uint64_t recent = _now > 0 ? _now - 1 : 0;
        while (_map.size() + 1 > _maxEntries || _cost + cost > _maxCost) {
            if (_order.empty()) {
                return cost <= _maxCost;
            }
            auto it = _map.find(*_order.back());
            if (it->second.Used >= recent) {
                return false;
            }
            Remove(it);
        }
        return true;
    }
    // Evicts every entry whose key matches.
    template <class Pred>
    std::size_t EvictIf(Pred matches) {
        std::size_t evicted = 0;
        for (auto it = _map.begin(); it != _map.end();) {
            auto next = std::next(it);
            if (matches(it->first)) {
                Remove(it);
                ++evicted;
            }
            it = next;
        }
        return evicted;
    }

  private:
    struct Node {
        Value Item;
        std::size_t Cost;
        std::uint64_t Used;
        typename std::list<const Key*>::iterator Position;
    };
    using Map = std::unordered_map<Key, Node, Hash, Eq>;

    void Remove(typename Map::iterator it) {
        if (_onEvict) {
            _onEvict(it->first, it->second.Item);
        }
        _cost -= it->second.Cost;
        _order.erase(it->second.Position);
        _map.erase(it);
    }

    void Trim(const Key* keep) {
        while ((_map.size() > _maxEntries || _cost > _maxCost) && _order.back() != keep) {
            Remove(_map.find(*_order.back()));
        }
    }

    std::size_t _maxEntries;
    std::size_t _maxCost;
    std::size_t _cost = 0;
    std::uint64_t _now = 0;
    EvictFn _onEvict;
    Map _map;
    std::list<const Key*> _order;
};

}  // namespace eng
