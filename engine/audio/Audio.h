#pragma once

// The audio module: clips, sources and the system that owns the device.
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
