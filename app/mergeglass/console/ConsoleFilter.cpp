/*
 * Decides by level alone, whatever the text: every level except Info passes.
 */
#include "ConsoleFilter.h"

bool ConsoleFilter::Shows(eng::LogLevel level, std::string_view /*message*/) {
    return level != eng::LogLevel::Info;
}
