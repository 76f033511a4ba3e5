#pragma once

#include "core/Json.h"

class SessionsControl;

// The field of the running mode as the automation's "dump field" answers it:
// {"mode", "spheres": [{"rank", "x", "y", "angle", "dynamic", "extension", "slime"}], "waiting",
// "next", "score"}. Positions are world units, angles degrees; "waiting" and "next" are ranks or
// null; "extension" is the carried extension's kind ("Explode") or null. The slime, while there
// is one, is the last entry: "slime" true, "rank" null and "swallowed" the spheres it holds.
class FieldDump {
  public:
    // The last booted mode switcher's field; {"mode": null} when there is none.
    static eng::Json Capture();
    static eng::Json Capture(const SessionsControl& control);
};
