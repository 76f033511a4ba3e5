#pragma once

// The 2D physics module: bodies, colliders, triggers, contact messages and overlap queries.

#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/Collision2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsMaterial2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"
