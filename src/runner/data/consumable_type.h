#pragma once

#include <cstdint>

namespace ju::runner {

/// The power-up kinds.
enum class ConsumableType : int32_t {
    NONE = 0,               ///< no power-up
    COIN_MAG = 1,           ///< pulls coins in
    SCORE_MULTIPLAYER = 2,  ///< doubles the multiplier
    INVINCIBILITY = 3,      ///< obstacles pass through
    EXTRALIFE = 4,          ///< one more life, or coins at full lives
    MAX_COUNT = 5,          ///< the number of kinds
};

}  // namespace ju::runner
