#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {

// A multicast event with the semantics of the static events the game's modules talk through:
// - Subscribe appends; Unsubscribe removes the LAST matching subscription, so
//   "unsubscribe then subscribe again" always leaves exactly one.
// - Raise calls the subscribers in order over the list as it was when the raise began: handlers
//   added or removed during a raise take effect from the next raise.
// - HasSubscribers is cheap; raisers check it and skip raising an empty event.
// Subscriptions are identified by (object, member function) or by the id a lambda subscription
// returns. Raising copies no list (the list is shared copy-on-write).
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using SubscriptionId = std::uint64_t;

    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        Add(Entry{MakeKey(object, method),
                  [object, method](Args... args) { (object->*method)(args...); }});
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        Remove(MakeKey(object, method));
    }

    SubscriptionId Subscribe(Handler handler) {
        SubscriptionId id = ++_nextId;
        Key key{};
        key.id = id;
        Add(Entry{key, std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        Key key{};
        key.id = id;
        Remove(key);
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.handler(args...);
        }
    }

    bool HasSubscribers() const { return _list && !_list->empty(); }
    std::size_t SubscriberCount() const { return _list ? _list->size() : 0; }
    void Clear() { _list.reset(); }

  private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 16> method{};
        SubscriptionId id = 0;
        bool operator==(const Key& o) const {
            return object == o.object && method == o.method && id == o.id;
        }
    };
    struct Entry {
        Key key;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class T, class M>
    static Key MakeKey(T* object, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large for an event key");
        Key key{};
        key.object = static_cast<const void*>(object);
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }

    void Add(Entry entry) {
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        next->push_back(std::move(entry));
        _list = std::move(next);
    }

    void Remove(const Key& key) {
        if (!_list) {
            return;
        }
        for (std::size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].key == key) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> _list;
    SubscriptionId _nextId = 0;
};

}  // namespace eng
