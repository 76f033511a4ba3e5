/*
 * Keeps idle Redis connections and lends each to one borrower at a time. Borrow takes an idle
 * client or makes a new one, and the Lease gives it back in its destructor, so a client is in
 * _idle or in a lease but not in both. The mutex guards _idle only; commands on a borrowed client
 * run outside it. The pool must outlive its leases, since each holds a reference to it.
 */
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "RedisClient.h"

namespace BoardServer {

// Connections for the request threads: each request borrows one and gives it back when done.
class RedisPool {
  public:
    explicit RedisPool(RedisAddress address) : _address(std::move(address)) {}

    class Lease {
      public:
        Lease(RedisPool& pool, std::unique_ptr<RedisClient> client)
            : _pool(pool), _client(std::move(client)) {}
        ~Lease() { _pool.Return(std::move(_client)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        RedisClient* operator->() { return _client.get(); }
        RedisClient& operator*() { return *_client; }

      private:
        RedisPool& _pool;
        std::unique_ptr<RedisClient> _client;
    };

    Lease Borrow() {
        std::unique_ptr<RedisClient> client;
        {
            // The lock covers only the list, so making a new client below does not hold up other
            // threads.
            std::lock_guard lock(_mutex);
            if (!_idle.empty()) {
                client = std::move(_idle.back());
                _idle.pop_back();
            }
        }
        if (!client) {
            client = std::make_unique<RedisClient>(_address);
        }
        // Lease can be neither copied nor moved; this return works because the object is built
        // directly in the caller's storage.
        return Lease(*this, std::move(client));
    }

    const RedisAddress& Address() const { return _address; }

  private:
    void Return(std::unique_ptr<RedisClient> client) {
        std::lock_guard lock(_mutex);
        // A client whose connection broke may come back too: its next command reconnects. The list
        // has no upper limit, so it can grow to the largest number of leases held at once.
        _idle.push_back(std::move(client));
    }

    RedisAddress _address;
    std::mutex _mutex;
    std::vector<std::unique_ptr<RedisClient>> _idle;
};

}  // namespace BoardServer
