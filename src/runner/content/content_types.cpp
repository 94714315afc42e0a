/*
 * Tells the bundle manager which component and behaviour classes runner content may hold, and
 * pairs some of them with a check function. Each check takes the component as its base type, casts
 * it to the class it is registered for and returns the first problem it finds as text, or an empty
 * string when there is none. The registration also passes on the animation parameter names that
 * RunnerAnimatorParameters lists.
 */
#include "runner/content/content_types.h"

#include <string>
#include <vector>

#include "platform/asset_bundles.h"
#include "runner/data/character.h"
#include "runner/powerups/consumable_kinds.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/coin.h"
#include "runner/run/consumable_database.h"
#include "runner/run/music_player.h"
#include "runner/run/obstacle.h"
#include "runner/run/scene_utilities.h"
#include "runner/run/theme_data.h"
#include "runner/run/track_manager.h"
#include "runner/run/track_segment.h"

namespace ju::runner {

namespace {

// Inclusive limit for a theme's cloudNumber: 1000 passes and 1001 is refused.
constexpr int32_t k_MaxClouds = 1000;

std::string checkSegment(const Component& c) {
    // The cast is unchecked, so each of these functions must be registered only for the class it
    // casts to.
    const auto& segment = static_cast<const TrackSegment&>(c);
    if (!segment.pathParent || segment.pathParent->children().empty()) return "the segment's path has no points";
    float length = 0.0f;
    const auto& points = segment.pathParent->children();
    // Adds the straight distances between neighbouring points: points at x = 0, 3 and 5 give 3 + 2
    // = 5. A single point never enters the loop and leaves 0, which the next test refuses.
    for (size_t i = 1; i < points.size(); ++i) length += glm::length(points[i]->position() - points[i - 1]->position());
    // Negated rather than written as length <= 0 so that a NaN length is refused too, since
    // comparisons with NaN are false. The position and patrol tests use the same form.
    if (!(length > 0.0f)) return "the segment's path has zero length";
    for (float t : segment.obstaclePositions)
        if (!(t >= 0.0f && t <= 1.0f)) return "an obstacle position lies outside 0 to 1";
    // An empty list passes; only a null entry in it is a problem.
    for (const Obstacle* o : segment.possibleObstacles)
        if (!o) return "a possible obstacle is missing";
    return {};
}

std::string checkPatrol(const Component& c) {
    const auto& patrol = static_cast<const PatrollingObstacle&>(c);
    if (!(patrol.minTime > 0.0f) || !(patrol.maxTime > 0.0f))
        return "a patrol needs a cycle time above 0 (minTime, maxTime)";
    // Equal times are accepted, so a patrol with both at 2 passes.
    if (patrol.minTime > patrol.maxTime) return "minTime is above maxTime";
    return {};
}

/// A price below 0 would pay the buyer (and wrap the purse near its top).
std::string checkPrices(int32_t cost, int32_t premiumCost) {
    // The coin price is tested first, so when both are negative only 'cost' is reported.
    if (cost < 0) return "field 'cost': a price should be 0 or more";
    if (premiumCost < 0) return "field 'premiumCost': a price should be 0 or more";
    return {};
}

std::string checkCharacter(const Component& c) {
    const auto& character = static_cast<const Character&>(c);
    return checkPrices(character.cost, character.premiumCost);
}

std::string checkAccessory(const Component& c) {
    const auto& accessory = static_cast<const CharacterAccessories&>(c);
    return checkPrices(accessory.cost, accessory.premiumCost);
}

std::string checkTheme(const Component& c) {
    const auto& theme = static_cast<const ThemeData&>(c);
    if (std::string problem = checkPrices(theme.cost, theme.premiumCost); !problem.empty()) return problem;
    if (theme.zones.empty()) return "the theme has no zones";
    // Messages count zones from 0, so a fault in the second zone is reported as zone 1.
    for (size_t i = 0; i < theme.zones.size(); ++i) {
        // Needs its own test because the loop below would let an empty list through.
        if (theme.zones[i].segmentTemplates.empty()) return "zone " + std::to_string(i) + " has no segments";
        for (const TrackSegment* s : theme.zones[i].segmentTemplates)
            if (!s) return "zone " + std::to_string(i) + " names a missing segment";
    }
    // The null test must come first, as getComponent is called through the pointer; a missing
    // template and one without a Coin give the same message.
    if (!theme.collectibleTemplate || !theme.collectibleTemplate->getComponent<Coin>())
        return "the coin template has no Coin";
    if (theme.cloudNumber < 0) return "cloudNumber is below 0";
    // The track keeps every cloud alive and adds them all in one frame.
    if (theme.cloudNumber > k_MaxClouds) return "cloudNumber is above " + std::to_string(k_MaxClouds);
    for (const Object* cloud : theme.cloudTemplates)
        if (!cloud) return "a cloud template is missing";
    return {};
}

}  // namespace

void RegisterRunnerContent(AssetBundleManager& manager) {
    manager.registerComponent<Character>(checkCharacter);
    manager.registerComponent<CharacterAccessories>(checkAccessory);
    manager.registerComponent<ThemeData>(checkTheme);
    manager.registerComponent<TrackSegment>(checkSegment);
    // Classes registered without a function, like this one, get no check from this code.
    manager.registerComponent<AllLaneObstacle>();
    manager.registerComponent<SimpleBarricade>();
    manager.registerComponent<PatrollingObstacle>(checkPatrol);
    manager.registerComponent<Missile>();
    manager.registerComponent<Coin>();
    manager.registerComponent<CoinMagnet>();
    manager.registerComponent<Score2Multiplier>();
    manager.registerComponent<Invincibility>();
    manager.registerComponent<ExtraLife>();
    manager.registerComponent<ConsumableDatabase>();
    manager.registerComponent<MusicPlayer>();
    manager.registerComponent<AssignOutputChannel>();
    manager.registerComponent<CountdownSound>();
    manager.registerComponent<WorldCurver>();
    manager.registerComponent<TrackManager>();
    manager.registerComponent<CharacterInputController>();
    manager.registerComponent<CharacterCollider>();
    manager.registerBehaviour<RandomAnimation>();
    manager.registerBehaviour<RestartRunning>();
    manager.setAnimatorParameters(RunnerAnimatorParameters());
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& RunnerAnimatorParameters() {
    // The literal names the runner's code passes to setBool, setTrigger, setFloat and setInteger;
    // a test checks the code against this list.
    static const std::vector<std::string> k_Names{"Dead",   "Death", "Hit",     "JumpSpeed", "Jumping",
                                                  "Moving", "Run",   "Sliding", "SpeedRatio"};
    return k_Names;
}

}  // namespace ju::runner
