#pragma once

#include "core/Component.h"

namespace VelmoraID {

// Marks the module's root object: the windows are created as its children. No work of its own.
class VelmoraIdentityRuntime : public eng::Component {};

}  // namespace VelmoraID
