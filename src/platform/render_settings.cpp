/*
 * Hashes value names to ids and keeps the values in a flat list of pairs that setter and getter
 * both search from the front.
 */
#include "platform/render_settings.h"

namespace ju {

int32_t RenderSettings::propertyToID(std::string_view name) {
    // FNV-1a: stable across runs and platforms
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from sign-extending where char is signed.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

void RenderSettings::setGlobalFloat(int32_t id, float value) {
    for (auto& entry : m_floats)
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    m_floats.emplace_back(id, value);
}

float RenderSettings::globalFloat(int32_t id) const {
    for (const auto& entry : m_floats)
        if (entry.first == id) return entry.second;
    return 0.0f;
}

}  // namespace ju
