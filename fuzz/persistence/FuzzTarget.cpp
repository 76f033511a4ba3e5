// One libFuzzer target; MG_FUZZ_ENTRY names the entry of PersistenceFuzzEntries.h it runs.
#include <cstddef>
#include <cstdint>

#include "PersistenceFuzzEntries.h"
#include "core/Log.h"
#include "core/SettingsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every load writes a log line; a logger without sinks keeps the fuzzer fast.
    eng::Log::Configure({}, false);
    eng::SettingsStore::Instance().Open({});  // memory only
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MG_FUZZ_ENTRY(data, size);
    return 0;
}
