#pragma once

namespace mergeglass {

// `mergeglass replay FILE --verify [--json]`: plays the replay again with nothing drawn and says
// whether every recorded figure came out the same (exit 0), or where it did not (exit 1; 2 for
// a bad command line or a file that is not a replay this build plays).
int RunReplayTool(int argc, char** argv);

}  // namespace mergeglass
