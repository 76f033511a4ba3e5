/*
 * Keeps the list of live coroutine frames behind Task and logs exceptions that nobody observed.
 * Each promise links its node when built and unlinks it when destroyed, so a walk from the
 * sentinel finds the frames that still exist. The list has no lock, so its users must share one
 * thread.
 */
#include "async/Task.h"

#include <string>
#include <vector>

#include "async/Async.h"
#include "core/Log.h"

namespace eng {
namespace detail {
namespace {
FrameNode g_head;  // sentinel of the live-frame list
}  // namespace

void LinkFrame(FrameNode* node) {
    node->next = g_head.next;
    node->prev = &g_head;
    if (g_head.next != nullptr) {
        g_head.next->prev = node;
    }
    g_head.next = node;
}

// A null prev marks a node as unlinked, since a linked one points at least to the sentinel. A
// second call therefore does nothing, as when DestroyAllSuspended unlinks a node before its
// promise's destructor does.
void UnlinkFrame(FrameNode* node) {
    if (node->prev == nullptr) {
        return;
    }
    node->prev->next = node->next;
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    }
    node->prev = node->next = nullptr;
}

void ReportUnobservedException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in an async routine: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in an async routine: unknown error");
    }
}

}  // namespace detail

namespace async {

void DestroyAllSuspended() {
    // Each destroyed frame unlinks itself (and its waits unregister), so always take the head.
    while (detail::g_head.next != nullptr) {
        detail::FrameNode* node = detail::g_head.next;
        std::coroutine_handle<> h = node->handle;
        detail::UnlinkFrame(node);
        h.destroy();
    }
}

std::size_t LiveFrameCount() {
    std::size_t n = 0;
    for (detail::FrameNode* node = detail::g_head.next; node != nullptr; node = node->next) {
        ++n;
    }
    return n;
}

}  // namespace async
}  // namespace eng
