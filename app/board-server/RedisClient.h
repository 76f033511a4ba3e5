#pragma once

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BoardServer {

// One Redis reply, copied out of hiredis so it outlives the connection's buffers.
struct RedisReply {
    enum class Kind { Nil, Status, Error, Integer, String, Array };
    Kind Type = Kind::Nil;
    std::int64_t Integer = 0;
    std::string Text;  // status, error or bulk string
    std::vector<RedisReply> Items;

    bool IsNil() const { return Type == Kind::Nil; }
    bool IsError() const { return Type == Kind::Error; }
    bool IsString() const { return Type == Kind::String || Type == Kind::Status; }
    bool IsArray() const { return Type == Kind::Array; }
    // A string reply as text, an integer reply as its digits; empty otherwise.
    std::string AsText() const;
    std::optional<std::int64_t> AsInteger() const;
};

struct RedisAddress {
    std::string Host = "127.0.0.1";
    int Port = 6379;
    std::chrono::milliseconds Timeout{2000};
};

// A connection to one Redis server for one thread at a time. A broken connection is opened
// again by the next command; a command on a connection that cannot be opened answers an error
// reply ("ERR connection: ..."), so callers see every failure as a reply.
class RedisClient {
  public:
    explicit RedisClient(RedisAddress address);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    RedisReply Command(const std::vector<std::string>& args);
    // Sends every command, then reads every reply: one round trip for the lot.
    std::vector<RedisReply> Pipeline(const std::vector<std::vector<std::string>>& commands);
    bool Connected() const { return _context != nullptr; }
    const RedisAddress& Address() const { return _address; }

  private:
    std::vector<RedisReply> Send(const std::vector<std::vector<std::string>>& commands);
    bool EnsureConnected(std::string& error);
    void Drop();

    RedisAddress _address;
    redisContext* _context = nullptr;
};

}  // namespace BoardServer
