// One libFuzzer target; MG_FUZZ_ENTRY names the entry of AccountFuzzEntries.h or
// DevServiceFuzzEntry.h it runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "AccountFuzzEntries.h"
#include "DevServiceFuzzEntry.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reply mapping writes warning lines; a logger without sinks keeps the fuzzer fast.
    eng::Log::Configure({}, false);
    // MG_FUZZ_SEEDS=DIR writes the development service's seed requests there first.
    const char* dir = std::getenv("MG_FUZZ_SEEDS");
    if (dir != nullptr && VelmoraID::Fuzz::MG_FUZZ_ENTRY == VelmoraID::Fuzz::DevServiceRequest) {
        int n = 0;
        for (const std::string& seed : VelmoraID::Fuzz::DevServiceSeeds()) {
            std::ofstream(std::string(dir) + "/seed-" + std::to_string(n++), std::ios::binary)
                << seed;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return VelmoraID::Fuzz::MG_FUZZ_ENTRY(data, size);
}
