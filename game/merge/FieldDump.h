#pragma once

#include "core/Json.h"

class SessionsControl;

// The field of the running mode as the automation's "dump field" answers it:
// {"mode", "spheres": [{"rank", "x", "y", "angle", "dynamic"}], "waiting", "next", "score"}.
// Positions are world units, angles degrees; "waiting" and "next" are ranks or null.
class FieldDump {
  public:
    // The last booted mode switcher's field; {"mode": null} when there is none.
    static eng::Json Capture();
    static eng::Json Capture(const SessionsControl& control);
};
