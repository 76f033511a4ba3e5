// One libFuzzer target; MG_FUZZ_ENTRY names the entry of GameFuzzEntries.h it runs.
#include <cstddef>
#include <cstdint>

#include "GameFuzzEntries.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A restore logs every record and field; a logger without sinks keeps the fuzzer fast.
    eng::Log::Configure({}, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game_fuzz::MG_FUZZ_ENTRY(data, size);
}
