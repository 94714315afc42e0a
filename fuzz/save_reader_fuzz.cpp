// Feeds arbitrary bytes to the save-file reader: it must either read a whole record or report
// where the file stops making sense, and never crash, hang or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "runner/data/missions.h"
#include "runner/data/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ju::runner;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SaveReadError error;
    std::vector<std::string> warnings;
    const auto record = ParseSaveRecord(bytes, error, &warnings);
    // A damaged file is reported at a place inside it.
    if (!record && error.offset > size) std::abort();
    // Only missions the game can make come out of the reader.
    if (record)
        for (const StoredMission& mission : record->missions)
            if (mission.type < 0 || mission.type >= static_cast<int32_t>(MissionType::MAX)) std::abort();
    return 0;
}
