#pragma once

#include <map>
#include <vector>

#include "boosters/SphereExtentionsType.h"
#include "core/DateTime.h"
#include "merge/IExtentionsSource.h"
#include "boot/BaseBoot.h"

class SphereExtentions;

// Hands out sphere extensions, each kind at most once per its cool-down, counted on the clock
// from the boot (so none in the first cool-down after it).
class ExtentionsController : public BaseBoot, public IExtentionsSource {
  public:
    // The extension templates (inactive objects in the scene); their position is where new
    // instances are made.
    std::vector<SphereExtentions*> _extxentions;

    eng::Task<void> Boot() override;
    // One template picked at random: a new instance of it when its kind is due, otherwise null
    // (no second pick). Null before the boot.
    ISphereExtention* GetRandomEx() override;

    // When each kind was last given out (kind order), for a replay's start.
    std::vector<eng::DateTime> Timers() const;
    void RestoreTimers(const std::vector<eng::DateTime>& timers);

    // The controller that booted last; null when none.
    static inline ExtentionsController* Current = nullptr;
    void OnDestroy() override;

  private:
    std::map<SphereExtentionsType, eng::DateTime> _timers;
};
