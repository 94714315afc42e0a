#pragma once
// The player data as one JSON object, for the save tool and for looking at a player's file.

#include <string>

namespace ju::runner {

class PlayerData;

/// Field names as the player data has them; floats as the shortest text that reads back to the
/// same 32-bit value, null when not finite. One line, no trailing newline.
std::string PlayerDataToJson(const PlayerData& data);

}  // namespace ju::runner
