#pragma once

// Where the glass sits, in world units (one unit is 100 reference pixels: a 1080×1920 screen
// shows 10.8 × 19.2 units around the origin).
struct FieldLayout {
    static constexpr float CAMERA_HALF_HEIGHT = 9.6f;

    // A sphere's collider radius at rank scale 1; the art's body circle (114 px of a 256 px
    // sprite) is drawn to match it.
    static constexpr float SPHERE_RADIUS = 0.44f;
    static constexpr float ART_BODY_RADIUS_PX = 114.0f;
    static constexpr float ART_PIXELS_PER_UNIT = 100.0f;

    static constexpr float GLASS_HALF_WIDTH = 4.6f;  // inner side
    static constexpr float FLOOR_Y = -7.2f;          // inner floor
    static constexpr float RIM_Y = 4.4f;             // top of the glass: the fail line
    static constexpr float ZONE_TOP_Y = 6.8f;
    static constexpr float SPAWN_Y = 5.6f;
    static constexpr float WALL_THICKNESS = 0.6f;
    // The aim stops this far inside the walls, so most spheres drop clear of them.
    static constexpr float CLAMP_INSET = 0.45f;
};
