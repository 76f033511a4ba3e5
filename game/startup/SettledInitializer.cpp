/*
 * Hands back an already completed task, so awaiting it causes no delay.
 */
#include "startup/SettledInitializer.h"

eng::Task<void> SettledInitializer::InitializeAsync() {
    return eng::CompletedTask();
}
