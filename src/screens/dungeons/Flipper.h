#pragma once
// The flipper(s) a slow-down applies to.

namespace kvx {

enum class Flipper : int { Both = 0, Left = 1, Right = 2 };

}  // namespace kvx
