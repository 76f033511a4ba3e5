#pragma once

namespace mergeglass {

// `mergeglass replay FILE --verify [--json]`: plays the replay again with nothing drawn and says
// whether every recorded figure came out the same (exit 0), or where it did not (exit 1; 2 for
// a bad command line or a file that is not a replay this build plays).
// `mergeglass replay FILE [--speed 1|2|4] [--headless [--frames N]]`: plays it in a window
// (ReplayViewer.h); exit 0 when it is closed, 2 for a file it cannot play.
int RunReplayTool(int argc, char** argv);

}  // namespace mergeglass
