#pragma once

namespace mergeglass {

// `mergeglass levels ...`: the level designer's tools for scripts (generate, describe, preview,
// add-pattern, delete-pattern, save-seed, list) and the authoring scene (edit). argv[0] is
// "levels". Prints JSON (or the preview text) on stdout; on bad input a clear message on stderr
// and a non-zero exit code.
int RunLevelTools(int argc, char** argv);

}  // namespace mergeglass
