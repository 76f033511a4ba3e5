// One libFuzzer target; MG_FUZZ_ENTRY names the entry of ReplayFuzzEntries.h it runs.
#include <cstddef>
#include <cstdint>

#include "ReplayFuzzEntries.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A verifier run boots the whole game, which logs; a logger without sinks keeps it fast.
    eng::Log::Configure({}, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return replay_fuzz::MG_FUZZ_ENTRY(data, size);
}
