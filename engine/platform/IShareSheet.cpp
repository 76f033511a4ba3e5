/*
 * Keeps the share sheet in use and adapts the callback form of ShareImage to a task.
 */
#include "platform/IShareSheet.h"

#include "platform/FileShareSheet.h"

namespace eng {
namespace {

IShareSheet* g_current = nullptr;

}  // namespace

Task<ShareResult> IShareSheet::ShareImageAsync(std::vector<std::uint8_t> jpg) {
    TaskCompletionSource<ShareResult> done;
    // The callback holds its own copy of `done`, since this function returns before the sheet
    // closes.
    ShareImage(std::move(jpg),
               [done](const ShareResult& result) mutable { done.SetResult(result); });
    return done.GetTask();
}

IShareSheet& IShareSheet::Current() {
    if (g_current != nullptr) {
        return *g_current;
    }
    static FileShareSheet embedded;
    return embedded;
}

void IShareSheet::SetCurrent(IShareSheet* sheet) {
    g_current = sheet;
}

}  // namespace eng
