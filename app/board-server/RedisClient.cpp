/*
 * Talks to Redis through hiredis and hands every outcome back as a RedisReply, connection failures
 * included. Command is a Pipeline of one; Pipeline calls Send, which connects if needed, queues
 * the whole batch and then reads the replies in order. The shared state is _context: null means
 * not connected, and Drop sets it to null as soon as a read fails, which is how Pipeline learns
 * that the connection was lost. Send gives one reply per command, in command order, on each of its
 * paths.
 */
#include "RedisClient.h"

#include <charconv>

namespace BoardServer {
namespace {

// Copies a hiredis reply tree by value, calling itself for array items, so the caller can free the
// original at once. Strings are taken with their length, so bytes after an embedded NUL are kept.
// Nil and any reply type not listed here come out as Nil.
RedisReply Copy(const redisReply* reply) {
    RedisReply out;
    if (reply == nullptr) {
        out.Type = RedisReply::Kind::Error;
        out.Text = "ERR connection: no reply";
        return out;
    }
    switch (reply->type) {
        case REDIS_REPLY_STATUS:
            out.Type = RedisReply::Kind::Status;
            out.Text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_ERROR:
            out.Type = RedisReply::Kind::Error;
            out.Text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.Type = RedisReply::Kind::Integer;
            out.Integer = reply->integer;
            break;
        case REDIS_REPLY_STRING:
            out.Type = RedisReply::Kind::String;
            out.Text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.Type = RedisReply::Kind::Array;
            out.Items.reserve(reply->elements);
            for (std::size_t i = 0; i < reply->elements; ++i) {
                out.Items.push_back(Copy(reply->element[i]));
            }
            break;
        default:
            out.Type = RedisReply::Kind::Nil;
            break;
    }
    return out;
}

// Gives local failures the same prefix as a missing reply in Copy, so callers can tell them from
// errors that the server itself sent.
RedisReply ErrorReply(std::string text) {
    RedisReply reply;
    reply.Type = RedisReply::Kind::Error;
    reply.Text = "ERR connection: " + std::move(text);
    return reply;
}

// Splits milliseconds into whole seconds and the rest in microseconds: 2500 ms gives tv_sec 2 and
// tv_usec 500000.
timeval ToTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

}  // namespace

std::string RedisReply::AsText() const {
    if (IsString()) {
        return Text;
    }
    if (Type == Kind::Integer) {
        return std::to_string(Integer);
    }
    return {};
}

// Accepts an integer reply or a bulk string that is a number from end to end: "12" gives 12, while
// "12x", an empty string and a number too big for 64 bits give nullopt. A status reply is not
// parsed, although IsString is true for it.
std::optional<std::int64_t> RedisReply::AsInteger() const {
    if (Type == Kind::Integer) {
        return Integer;
    }
    if (Type == Kind::String) {
        std::int64_t value = 0;
        const char* end = Text.data() + Text.size();
        auto [ptr, ec] = std::from_chars(Text.data(), end, value);
        if (ec == std::errc() && ptr == end) {
            return value;
        }
    }
    return std::nullopt;
}

RedisClient::RedisClient(RedisAddress address) : _address(std::move(address)) {}

RedisClient::~RedisClient() {
    Drop();
}

void RedisClient::Drop() {
    if (_context != nullptr) {
        redisFree(_context);
        _context = nullptr;
    }
}

bool RedisClient::EnsureConnected(std::string& error) {
    if (_context != nullptr) {
        return true;
    }
    // The same timeout bounds the connecting and, through redisSetTimeout below, each later read
    // and write on the socket.
    const timeval timeout = ToTimeval(_address.Timeout);
    redisContext* context = redisConnectWithTimeout(_address.Host.c_str(), _address.Port, timeout);
    if (context == nullptr) {
        error = "cannot allocate a connection";
        return false;
    }
    // hiredis reports a failed connection in a context that still has to be freed. _context is set
    // only once the connection is up, so a non-null _context means there is something to send on.
    if (context->err != 0) {
        error = context->errstr;
        redisFree(context);
        return false;
    }
    redisSetTimeout(context, timeout);
    _context = context;
    return true;
}

RedisReply RedisClient::Command(const std::vector<std::string>& args) {
    auto replies = Pipeline({args});
    // Send answers each command with one reply, failures included, so front() exists here.
    return std::move(replies.front());
}

std::vector<RedisReply> RedisClient::Pipeline(
    const std::vector<std::vector<std::string>>& commands) {
    // A connection kept from before may have been cut meanwhile (a restarted server): one more
    // go on a fresh one. Every command the service sends is safe to send twice.
    const bool reused = _context != nullptr;
    std::vector<RedisReply> replies = Send(commands);
    // Send leaves _context null only when the connection failed. A first attempt that had to
    // connect by itself is not repeated. On a repeat the whole batch goes out again and the
    // earlier replies are discarded: if the line is cut after the first of three replies, all
    // three commands are sent again.
    if (reused && _context == nullptr) {
        replies = Send(commands);
    }
    return replies;
}

std::vector<RedisReply> RedisClient::Send(const std::vector<std::vector<std::string>>& commands) {
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    std::string error;
    if (!EnsureConnected(error)) {
        replies.assign(commands.size(), ErrorReply(error));
        return replies;
    }
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& args : commands) {
        argv.clear();
        lengths.clear();
        for (const auto& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        // This only formats the command into the output buffer of the context; the first
        // redisGetReply below writes the buffer out. The formatted copy no longer needs argv and
        // lengths, so both are reused for the next command.
        redisAppendCommandArgv(_context, static_cast<int>(argv.size()), argv.data(),
                               lengths.data());
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(_context, &raw) != REDIS_OK) {
            // The stream is out of step now: the rest fail, and the next command reconnects.
            std::string reason = _context->errstr;
            // The reason is copied first because errstr lives inside the context that Drop frees.
            // Replies already read are kept and the rest of the batch is filled with errors.
            Drop();
            while (replies.size() < commands.size()) {
                replies.push_back(ErrorReply(reason));
            }
            return replies;
        }
        auto* reply = static_cast<redisReply*>(raw);
        replies.push_back(Copy(reply));
        freeReplyObject(reply);
    }
    return replies;
}

}  // namespace BoardServer
