// One libFuzzer target; MG_FUZZ_ENTRY names the entry of AccountFuzzEntries.h it runs.
#include <cstddef>
#include <cstdint>

#include "AccountFuzzEntries.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reply mapping writes warning lines; a logger without sinks keeps the fuzzer fast.
    eng::Log::Configure({}, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return VelmoraID::Fuzz::MG_FUZZ_ENTRY(data, size);
}
