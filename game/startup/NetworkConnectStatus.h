#pragma once

// The network gate's view of the connection.
enum class NetworkConnectStatus : int { Pending = 0, Activated = 1, Deactivated = 2 };
