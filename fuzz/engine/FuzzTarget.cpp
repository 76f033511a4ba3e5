// One libFuzzer target; MG_FUZZ_ENTRY names the entry of EngineFuzzEntries.h it runs.
#include <cstddef>
#include <cstdint>

#include "EngineFuzzEntries.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every load writes a log line; a logger without sinks keeps the fuzzer fast.
    eng::Log::Configure({}, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return eng::fuzz::MG_FUZZ_ENTRY(data, size);
}
