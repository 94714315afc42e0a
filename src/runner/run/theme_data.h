#pragma once
// A theme of the track (from its asset bundle): prices, the zones of segment templates the track
// is built from, pickups, clouds, sky and fog.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Object;
}

namespace ju::runner {

class TrackSegment;

/// A stretch of track built from one set of segment templates.
struct ThemeZone {
    /// track distance the zone lasts (units)
    int32_t length = 0;
    /// the segment templates drawn for this zone
    std::vector<TrackSegment*> segmentTemplates;

    void visitFields(FieldVisitor& v);
};

class ThemeData : public ComponentOf<ThemeData> {
public:
    static constexpr const char* k_className = "ThemeData";
    /// the key in the theme catalogue
    std::string themeName;
    /// price in coins and in premium currency
    int32_t cost = 0;
    int32_t premiumCost = 0;
    /// sprite name
    std::string themeIcon;
    /// the track's zones, in order
    std::vector<ThemeZone> zones;
    /// the coin and premium-currency pickup templates
    Object* collectibleTemplate = nullptr;
    Object* premiumCollectible = nullptr;
    /// the cloud templates
    std::vector<Object*> cloudTemplates;
    /// nearest place of a cloud from the track (units)
    Vec3 cloudMinimumDistance{0.0f, 20.0f, 15.0f};
    /// random spread of cloud places (units)
    Vec3 cloudSpread{5.0f, 0.0f, 1.0f};
    int32_t cloudNumber = 10;
    /// mesh names: the run's sky and the loadout screen's ground
    std::string skyMesh;
    std::string UIGroundMesh;
    /// fog colour during the run (r, g, b, a in 0..1)
    Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};

    void visitFields(FieldVisitor& v) override;
};

}  // namespace ju::runner
