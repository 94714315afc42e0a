/*
 * Carries a run of the endless track from start to teardown. Begin prepares the run and starts the
 * countdown coroutine, which finishes by setting m_IsMoving; until then onFrame only keeps track
 * and clouds filled. Once moving, onFrame turns speed into distance, which drives score, zones,
 * segment changes and the runner's pose. Segments go from m_Segments to m_PastSegments and are
 * dropped when far enough behind. The draws made here share the engine's generator, so changing
 * their number or order changes the track a seed gives. End hands back the coins, the camera and
 * the held power-up.
 */
#include "runner/run/track_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render_settings.h"
#include "platform/saturate.h"
#include "platform/view.h"
#include "runner/data/character.h"
#include "runner/data/character_database.h"
#include "runner/data/player_data.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/coin.h"
#include "runner/run/consumable.h"
#include "runner/run/consumable_database.h"
#include "runner/run/engine_slot.h"
#include "runner/run/mission_progress.h"
#include "runner/run/music_player.h"
#include "runner/run/obstacle.h"
#include "runner/run/theme_data.h"
#include "runner/run/theme_database.h"
#include "runner/run/track_segment.h"

namespace ju::runner {

namespace {

constexpr float k_CoinSpacing = 1.5f;            ///< distance between coin places along a segment (units)
constexpr float k_LaneFreeRadius = 0.4f;         ///< an obstacle this close to a lane place blocks it (units)
constexpr float k_CloudRemovalDistance = 50.0f;  ///< clouds this far behind the runner go (units)

}  // namespace

// The zone, the segment lists and the pickup timers are not listed, so a visitor sees the run only
// through the m_ values below.
void TrackManager::visitFields(FieldVisitor& v) {
    JU_FIELD(v, characterController);
    JU_FIELD(v, minSpeed);
    JU_FIELD(v, maxSpeed);
    JU_FIELD(v, speedStep);
    JU_FIELD(v, laneOffset);
    JU_FIELD(v, invincible);
    JU_FIELD(v, consumableDatabase);
    JU_FIELD(v, skyMeshFilter);
    JU_FIELD(v, parallaxRoot);
    JU_FIELD(v, parallaxRatio);
    // the run as a tester follows it
    JU_FIELD(v, m_Speed);
    JU_FIELD(v, m_Score);
    JU_FIELD(v, m_Multiplier);
    JU_FIELD(v, m_TotalWorldDistance);
    JU_FIELD(v, m_IsMoving);
    JU_FIELD(v, m_TimeToStart);
    JU_FIELD(v, m_Rerun);
}

TrackManager* TrackManager::instance(const Engine& engine) { return engineSlotValue<TrackManager*>(engine); }

void TrackManager::onCreate() {
    engineSlot<TrackManager*>(engine()) = this;
    modifyMultiply.reserve(4);
    // Room for 12 entries, two more than onFrame fills up to, so the list need not reallocate
    // during play.
    m_Segments.reserve(k_DesiredSegmentCount + 2);
    m_PastSegments.reserve(k_DesiredSegmentCount + 2);
}

void TrackManager::onDestroy() {
    // A newer manager may have taken the slot since; clearing it without this test would
    // unregister that one.
    if (instance(engine()) == this) engineSlot<TrackManager*>(engine()) = nullptr;
    // The pool's copies live in this scene and go with it.
    Coin::coinPool(engine()).reset();
}

PlayerData& TrackManager::playerData() const { return PlayerData::instance(engine()); }

float TrackManager::speedRatio() const {
    const float range = maxSpeed - minSpeed;
    // An empty range (minSpeed == maxSpeed) has no ratio to speak of: 0, never a division by 0.
    if (!(range > 0.0f)) return 0.0f;
    // With the default range of 5 to 10, a speed of 7.5 gives 2.5 / 5 = 0.5. The clamp matters
    // before the first StartMove, when m_Speed is 0 and the raw ratio is -1, and in a frame where
    // the speed has just passed maxSpeed.
    const float ratio = (m_Speed - minSpeed) / range;
    return ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
}

// Starts afresh from the speed on each call, so a doubling in modifyMultiply does not compound
// from frame to frame. With speedStep 4, a ratio of 0.5 gives 1 + 2 = 3 and full speed gives 5;
// one doubling makes that 10.
void TrackManager::UpdateMultiplier() {
    m_Multiplier = 1 + static_cast<int>(std::floor(speedRatio() * static_cast<float>(speedStep)));
    for (const auto& modify : modifyMultiply) m_Multiplier = modify.second(m_Multiplier);
}

void TrackManager::addMultiplyModifier(const void* owner, std::function<int(int)> modify) {
    modifyMultiply.emplace_back(owner, std::move(modify));
}

// Takes out every entry of the owner, and does nothing for an owner with none. A modifier must not
// add or remove entries itself, since UpdateMultiplier is walking the vector while it calls them.
void TrackManager::removeMultiplyModifier(const void* owner) {
    std::erase_if(modifyMultiply, [owner](const auto& entry) { return entry.first == owner; });
}

// With isRestart false the speed reached so far is kept, which suits resuming after StopMove.
void TrackManager::StartMove(bool isRestart) {
    m_IsMoving = true;
    if (isRestart) m_Speed = minSpeed;
}

// onFrame gets here only while the run moves, so waiting in the countdown does not raise the
// pickup chances.
void TrackManager::PowerupSpawnUpdate() {
    const float dt = engine().time().deltaTime();
    m_TimeSincePowerup += dt;
    m_TimeSinceLastPremium += dt;
}

// ---------------------------------------------------------------- begin and end

bool TrackManager::Begin() {
    if (!characterController || !characterController->characterCollider) {
        engine().log().error("TrackManager: no runner (character controller and its collider) to run with");
        return false;
    }
    // A second chance skips this whole block and relies on the character, theme, segments and
    // score the earlier Begin left, so End must not come between the two.
    if (!m_Rerun) {
        if (!PlayerData::exists(engine())) {
            engine().log().error("TrackManager: the player data is not loaded; the run cannot start");
            return false;
        }
        PlayerData& player = playerData();
        // An index outside the list, negative ones included, gives nullptr and ends in the error
        // below instead of a read past the vector.
        const auto pick = [](const std::vector<std::string>& names, int32_t index) -> const std::string* {
            return index >= 0 && static_cast<size_t>(index) < names.size() ? &names[static_cast<size_t>(index)]
                                                                           : nullptr;
        };
        const std::string* characterName = pick(player.characters, player.usedCharacter);
        const std::string* themeName = pick(player.themes, player.usedTheme);
        Character* characterTemplate =
            characterName ? CharacterDatabase::GetCharacter(engine(), *characterName) : nullptr;
        ThemeData* theme = themeName ? ThemeDatabase::GetThemeData(engine(), *themeName) : nullptr;
        // The checks stand before the first change of state, so a refused start leaves the
        // generator, the pool and the runner as they were.
        if (!characterTemplate || !theme || theme->zones.empty()) {
            engine().log().error("TrackManager: cannot start a run with the character '" +
                                 (characterName ? *characterName : std::string()) + "' and the theme '" +
                                 (themeName ? *themeName : std::string()) + "': " +
                                 (!characterTemplate ? "no such character"
                                  : !theme           ? "no such theme"
                                                     : "the theme has no zones"));
            return false;
        }

        // The seed: the one asked for, or one drawn from the engine's generator (seeded by the
        // app), so a run replays exactly.
        const uint64_t seed =
            m_TrackSeed == -1 ? engine().random().next() : static_cast<uint64_t>(static_cast<uint32_t>(m_TrackSeed));
        // A chosen seed passes through uint32_t, so a negative one is not sign-extended to 64
        // bits: -2 becomes 4294967294.
        engine().random().seed(seed);

        // The runner starts 2 units into the first segment, not at its entry. These units do not
        // count as distance run.
        m_CurrentSegmentDistance = k_StartingSegmentDistance;
        m_TotalWorldDistance = 0.0f;
        // Nothing of the last run's draws carries over: a seed replays the same run.
        m_PreviousSegment = -1;
        m_TimeSincePowerup = 0.0f;
        m_TimeSinceLastPremium = 0.0f;

        characterController->object().setActive(true);
        // The copy is made inactive and activated only once its parent and pose are set, so
        // nothing in it wakes at the template's place. Segments, pickups and clouds are created
        // the same way.
        Object& model = engine().instantiateInactive(characterTemplate->object());
        model.transform().setParent(&characterController->characterCollider->transform(), false);
        model.transform().setLocalPosition(Vec3(0.0f));
        model.transform().setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        model.setActive(true);
        Character* character = model.getComponent<Character>();
        if (Camera* camera = mainCamera(engine())) {
            // Both poses are stored before the camera is attached and the runner moves, because
            // End puts them back. Without a main camera the flag stays false and End leaves the
            // poses alone.
            m_CameraTaken = true;
            m_CameraPosition = camera->transform().position();
            m_CameraRotation = camera->transform().rotation();
            m_RunnerPosition = characterController->transform().position();
            m_RunnerRotation = characterController->transform().rotation();
            camera->transform().setParent(&characterController->transform(), true);
        }
        character->SetupAccesory(player.usedAccessory);

        // The runner gets its manager and character before Init, so both are already set when Init
        // runs.
        characterController->trackManager = this;
        characterController->character = character;
        characterController->Init();
        characterController->CheatInvincible(invincible);

        // onFrame places segments only when a theme is set, and the zone counters must start at 0
        // with it, since m_CurrentZone indexes this theme's zones.
        m_CurrentThemeData = theme;
        m_CurrentZone = 0;
        m_CurrentZoneDistance = 0.0f;
        if (skyMeshFilter) skyMeshFilter->mesh = theme->skyMesh;
        auto& render = engine().service<RenderSettings>();
        render.fogColor = theme->fogColor;
        render.fog = true;

        object().setActive(true);
        characterController->object().setActive(true);
        characterController->setCoins(0);
        characterController->setPremium(0);
        m_Score = 0;
        m_ScoreAccum = 0.0f;
        m_SafeSegementLeft = k_StartingSafeSegments;

        // The last run's coins are all back in the pool (End); a new template means a new pool.
        auto& pool = Coin::coinPool(engine());
        if (pool && pool->original() != theme->collectibleTemplate) {
            pool->DestroyAll();
            pool.reset();
        }
        // A pool made from the same template is kept for the next run. A theme without a
        // collectible template leaves no pool, and SpawnCoinAndPowerup then puts no coins down.
        if (!pool && theme->collectibleTemplate)
            pool = std::make_unique<Pooler>(*theme->collectibleTemplate, k_StartingCoinPoolSize);

        // Comes after score and distance are back at 0, so missions that read them from the
        // manager do not see the last run's values.
        StartRunMissions(player, *this);
    }
    // Both kinds of start hold the track still from here until WaitToStart ends.
    m_IsMoving = false;
    characterController->Begin();
    // End stops the countdown by this name, so the two strings must stay the same.
    restartSequence("WaitToStart", WaitToStart());
    return true;
}

Sequence TrackManager::WaitToStart() {
    if (characterController->character && characterController->character->animator)
        characterController->character->animator->play("Start");
    // The countdown runs from 5 at 1.5 per second, so it lasts about 3.3 seconds. It ends at some
    // value just below 0, which is then replaced by the -1 that means no countdown.
    m_TimeToStart = k_CountdownToStartLength;
    while (m_TimeToStart >= 0.0f) {
        co_await nextFrame();
        m_TimeToStart -= engine().time().deltaTime() * k_CountdownSpeed;
    }
    m_TimeToStart = -1.0f;
    // A second chance keeps the track, so obstacles close to the runner are still there when it
    // sets off again.
    if (m_Rerun && characterController->characterCollider) characterController->characterCollider->SetInvincible();
    characterController->StartRunning();
    // The speed goes back to minSpeed after a second chance too; only score and distance carry on.
    StartMove(true);
}

void TrackManager::End() {
    // Every coin goes back to the pool before the segments holding them go.
    if (characterController && characterController->characterCollider)
        characterController->characterCollider->magnetCoins.clear();
    if (auto& pool = Coin::coinPool(engine())) pool->FreeAll();
    for (TrackSegment* segment : m_Segments) segment->object().destroy();
    for (TrackSegment* segment : m_PastSegments) segment->object().destroy();
    m_Segments.clear();
    m_PastSegments.clear();

    if (characterController) characterController->End();
    // When the run ends during the countdown, a coroutine left alive would later call StartMove on
    // a run already torn down.
    stopSequence("WaitToStart");
    m_TimeToStart = -1.0f;
    m_IsMoving = false;

    if (characterController) {
        if (characterController->character) characterController->character->object().destroy();
        characterController->character = nullptr;
        if (Camera* camera = mainCamera(engine());
            camera && camera->transform().isChildOf(characterController->transform())) {
            // The camera must be detached before the runner is moved back below, or it would be
            // carried along by its parent and lose the position just restored.
            camera->transform().setParent(nullptr, true);
            // The camera went down the track with the runner; the loadout's pedestal and the
            // other menus are where it stood before the run.
            if (m_CameraTaken) {
                camera->transform().setPosition(m_CameraPosition);
                camera->transform().setRotation(m_CameraRotation);
                characterController->transform().setPosition(m_RunnerPosition);
                characterController->transform().setRotation(m_RunnerRotation);
            }
        }
        m_CameraTaken = false;
    }
    // With the clouds gone, spawnClouds begins the next field at z 0 again.
    if (parallaxRoot)
        for (Transform* cloud : parallaxRoot->children()) cloud->object().destroy();

    if (characterController && characterController->inventory) {
        // An unused power-up returns to the player as its type, not as this object, so the type is
        // read before the copy is destroyed.
        Consumable* held = characterController->inventory;
        if (PlayerData::exists(engine())) playerData().Add(held->GetConsumableType());
        // the held power-up is a copy made for the run: it goes with it
        held->object().destroy();
        characterController->inventory = nullptr;
    }
    if (characterController) characterController->object().setActive(false);
    object().setActive(false);
}

// ---------------------------------------------------------------- segments

void TrackManager::SpawnNewSegment() {
    // Every early return leaves m_Segments unchanged; onFrame compares its size to notice this and
    // stop asking.
    if (!m_CurrentThemeData || m_CurrentThemeData->zones.empty()) return;
    auto& zones = m_CurrentThemeData->zones;
    // The zone distance counts what the runner has covered, not what has been placed, and is
    // looked at only when a segment is due. In a zone of length 100, a distance of 100.5 moves on
    // to the next zone, and the last zone leads back to the first. Segments already placed ahead
    // stay.
    if (static_cast<float>(zones[static_cast<size_t>(m_CurrentZone)].length) < m_CurrentZoneDistance) {
        m_CurrentZone = (m_CurrentZone + 1) % static_cast<int>(zones.size());
        m_CurrentZoneDistance = 0.0f;
    }
    const auto& templates = zones[static_cast<size_t>(m_CurrentZone)].segmentTemplates;
    if (templates.empty()) return;
    const int count = static_cast<int>(templates.size());
    int index = engine().random().rangeInt(0, count);
    // Avoids the same template twice in a row: with four templates, drawing 3 after 3 gives (3 +
    // 1) % 4 = 0. With a single template the result is 0 again, so it simply repeats. The last
    // index is kept across a change of zone.
    if (index == m_PreviousSegment) index = (index + 1) % count;
    m_PreviousSegment = index;
    TrackSegment* original = templates[static_cast<size_t>(index)];
    if (!original) return;

    Object& copy = engine().instantiateInactive(original->object());
    auto* segment = copy.getComponent<TrackSegment>();
    copy.transform().setPosition(Vec3(0.0f));
    copy.transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));

    Vec3 exitPoint;
    Quat exitRotation;
    if (!m_Segments.empty()) {
        m_Segments.back()->GetPointAt(1.0f, exitPoint, exitRotation);
    } else {
        exitPoint = transform().position();
        exitRotation = transform().rotation();
    }
    // The rotation goes first because it moves the segment's start point, which is measured next.
    // The shift then lays that start on the previous exit: an exit at z 30 and a start at z 2 move
    // the copy by 28.
    copy.transform().setRotation(exitRotation);
    Vec3 start;
    Quat startRotation;
    segment->GetPointAt(0.0f, start, startRotation);
    copy.transform().translate(exitPoint - start);
    segment->manager = this;
    copy.setActive(true);  // measures the path and makes "ObjectRoot"

    // Half of the segments are mirrored across x for variety. objectRoot gets the inverse scale,
    // and -1 times -1 is 1, so the objects under it are not flipped with the track.
    const float mirror = engine().random().value() > 0.5f ? -1.0f : 1.0f;
    copy.transform().setLocalScale(Vec3(mirror, 1.0f, 1.0f));
    if (segment->objectRoot) segment->objectRoot->setLocalScale(Vec3(1.0f / mirror, 1.0f, 1.0f));

    // The counter starts at 2, so the first two segments of a fresh run stay bare and the third is
    // the first to be filled. Coins are skipped as well, because SpawnObstacle is what places
    // them.
    if (m_SafeSegementLeft <= 0)
        SpawnObstacle(*segment);
    else
        --m_SafeSegementLeft;
    m_Segments.push_back(segment);
}

void TrackManager::SpawnObstacle(TrackSegment& segment) {
    // An empty list would leave the draw below with no valid index. A null entry that gets drawn
    // leaves its position without an obstacle.
    if (!segment.possibleObstacles.empty()) {
        for (float position : segment.obstaclePositions) {
            const int pick = engine().random().rangeInt(0, static_cast<int>(segment.possibleObstacles.size()));
            if (Obstacle* obstacle = segment.possibleObstacles[static_cast<size_t>(pick)])
                obstacle->Spawn(segment, position);
        }
    }
    // Must follow the obstacles, because the lane test there asks the physics world which places
    // they block.
    SpawnCoinAndPowerup(segment);
}

void TrackManager::SpawnCoinAndPowerup(TrackSegment& segment) {
    Random& random = engine().random();
    int lane = random.rangeInt(0, 3);
    const float length = segment.worldLength();
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f)) return;
    // The chance grows with whole seconds since the last pickup and applies to each place, not to
    // each segment: 40.9 seconds at 0.0005 give 40 × 0.0005 = 0.02. It is worked out once per
    // segment and is held between 0 and 1.
    const auto chance = [](float seconds, float perSecond) {
        const float c = std::floor(seconds) * perSecond;
        return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    };
    float powerupChance = chance(m_TimeSincePowerup, 0.0005f);
    float premiumChance = chance(m_TimeSinceLastPremium, 0.00005f);
    // a chance of 1 is a certainty, even on the draw of exactly 1
    const auto happens = [&random](float c) { return c >= 1.0f || random.value() < c; };
    const PhysicsWorld& world = engine().service<Physics>().worldOf(object());
    const uint32_t obstacleMask = 1u << CharacterCollider::k_ObstacleLayerIndex;
    const std::vector<Consumable*>* powerups = consumableDatabase ? &consumableDatabase->consumbales : nullptr;

    // A segment 9 units long gets six places, from 0 to 7.5. Its very end is left out, as the next
    // segment begins there with its own place 0.
    for (float s = 0.0f; s < length; s += k_CoinSpacing) {
        Vec3 point;
        Quat rotation;
        segment.GetPointAtInWorldUnit(s, point, rotation);
        const Vec3 right = rotation * k_right;
        // Tries the current lane first, then the others in turn: from lane 2 the order is 2, 0, 1.
        // Lanes 0, 1 and 2 lie at -1, 0 and +1 times laneOffset. The first free lane becomes the
        // current one, so coins run in a line and switch lanes only around obstacles. With all
        // three blocked the place stays empty.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int candidateLane = (lane + attempt) % 3;
            const Vec3 place = point + right * (laneOffset * static_cast<float>(candidateLane - 1));
            if (world.checkSphere(place, k_LaneFreeRadius, obstacleMask)) continue;
            lane = candidateLane;
            // Each place takes one thing at most, with the power-up tested first, then the premium
            // pickup, then a coin. If the power-up wins but none can be spawned, the place stays
            // empty and the timer keeps running.
            if (happens(powerupChance)) {
                if (powerups && !powerups->empty()) {
                    Consumable* drawn =
                        (*powerups)[static_cast<size_t>(random.rangeInt(0, static_cast<int>(powerups->size())))];
                    if (drawn && drawn->canBeSpawned) {
                        m_TimeSincePowerup = 0.0f;
                        // The chance was computed before the loop, so resetting the timer alone
                        // would still allow a second power-up in this segment.
                        powerupChance = 0.0f;
                        Object& pickup = engine().instantiateInactive(drawn->object());
                        pickup.transform().setPosition(place);
                        pickup.transform().setRotation(rotation);
                        // As a child of the segment, the pickup moves with it when the origin
                        // shifts.
                        pickup.transform().setParent(&segment.transform(), true);
                        pickup.setActive(true);
                    }
                }
            } else if (happens(premiumChance)) {
                m_TimeSinceLastPremium = 0.0f;
                // Zeroed for the same reason as powerupChance: one premium draw at most can win
                // per segment.
                premiumChance = 0.0f;
                if (m_CurrentThemeData && m_CurrentThemeData->premiumCollectible) {
                    Object& premium = engine().instantiateInactive(*m_CurrentThemeData->premiumCollectible);
                    premium.transform().setPosition(place);
                    premium.transform().setRotation(rotation);
                    premium.transform().setParent(&segment.transform(), true);
                    premium.setActive(true);
                }
            } else if (auto& pool = Coin::coinPool(engine())) {
                // Coins are reused from the pool rather than copied, which is why End frees them
                // before it destroys the segments they hang on.
                Object& coin = pool->Get(place, rotation);
                coin.transform().setParent(segment.collectibleTransform, true);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- clouds

void TrackManager::spawnClouds() {
    if (!parallaxRoot || !m_CurrentThemeData || m_CurrentThemeData->cloudTemplates.empty()) return;
    const ThemeData& theme = *m_CurrentThemeData;
    Random& random = engine().random();
    // Ends because each new cloud becomes a child of parallaxRoot and so raises the count.
    while (static_cast<int>(parallaxRoot->children().size()) < theme.cloudNumber) {
        const auto& clouds = parallaxRoot->children();
        // The last child is taken as the farthest cloud. With the default spacing of 15 and spread
        // of 1, a last cloud at z 100 puts the next between 114.5 and 115.5.
        const float lastZ = clouds.empty() ? 0.0f : clouds.back()->position().z + theme.cloudMinimumDistance.z;
        Object* original =
            theme
                .cloudTemplates[static_cast<size_t>(random.rangeInt(0, static_cast<int>(theme.cloudTemplates.size())))];
        // Returning, not skipping to another draw, keeps a list of null templates from looping
        // forever.
        if (!original) return;
        Object& cloud = engine().instantiateInactive(*original);
        cloud.transform().setParent(parallaxRoot, false);
        // Drawn into separate variables because C++ does not fix the order in which operands of
        // one expression are evaluated; drawn inline, the same seed could give different clouds.
        const float r1 = random.value();
        const float r2 = random.value();
        const float r3 = random.value();
        const Vec3 local = k_up * (theme.cloudMinimumDistance.y + (r1 - 0.5f) * theme.cloudSpread.y) +
                           k_forward * (lastZ + (r2 - 0.5f) * theme.cloudSpread.z) +
                           k_right * (theme.cloudMinimumDistance.x + (r3 - 0.5f) * theme.cloudSpread.x);
        cloud.transform().setLocalPosition(local);
        // Scales the template's own size by a factor from 0.75 to 1.25.
        cloud.transform().setLocalScale(cloud.transform().localScale() * (1.0f + (random.value() - 0.5f) * 0.5f));
        // The random turn is about the parent's up axis and is applied after the template's own
        // rotation, so a tilt in the template is kept.
        cloud.transform().setLocalRotation(glm::angleAxis(glm::radians(random.value() * 360.0f), k_up) *
                                           cloud.transform().localRotation());
        cloud.setActive(true);
    }
}

void TrackManager::removeClouds(const Vec3& runnerPosition) {
    if (!parallaxRoot || !m_CurrentThemeData || m_CurrentThemeData->cloudTemplates.empty()) return;
    // With the runner at z 200, clouds below z 150 go, and spawnClouds tops the field up again in
    // a later frame. Clouds already waiting for destruction are passed over.
    for (Transform* cloud : parallaxRoot->children())
        if (!cloud->object().destroyPending() && cloud->localPosition().z < runnerPosition.z - k_CloudRemovalDistance)
            cloud->object().destroy();
}

// ---------------------------------------------------------------- frame

void TrackManager::onFrame() {
    // Runs whether or not the runner moves, so the track already stands during the countdown. The
    // first frame of a fresh run places all ten segments; later ones usually replace the one just
    // left.
    while (m_CurrentThemeData && static_cast<int>(m_Segments.size()) < k_DesiredSegmentCount) {
        const size_t before = m_Segments.size();
        SpawnNewSegment();
        if (m_Segments.size() == before) break;  // nothing to place from
    }
    spawnClouds();
    // A run that is waiting or stopped ends its frame here, so score, timers, speed and missions
    // stand still.
    if (!m_IsMoving || m_Segments.empty()) return;

    const float dt = engine().time().deltaTime();
    const float d = m_Speed * dt;
    m_ScoreAccum += d;
    m_CurrentZoneDistance += d;
    // Only whole units score, and the fraction waits for later frames: 0.9 left over plus 0.3
    // gives 1.2, so one unit scores and 0.2 stays. At multiplier 3 that unit is worth 3 points.
    // The multiplier is the one from the previous frame, and the 64-bit product cannot overflow
    // before the saturated add.
    const int whole = static_cast<int>(std::floor(m_ScoreAccum));
    if (whole != 0) {
        m_Score = addSaturated(m_Score, int64_t{whole} * m_Multiplier);
        m_ScoreAccum -= static_cast<float>(whole);
    }
    m_CurrentSegmentDistance += d;
    m_TotalWorldDistance += d;

    // The excess carries over so the runner does not jump: 30.4 units into a segment of 30 becomes
    // 0.4 into the next. The length must be subtracted before the front is erased. The segment
    // left is only moved to the past list, since it is still close behind.
    if (m_CurrentSegmentDistance > m_Segments.front()->worldLength()) {
        m_CurrentSegmentDistance -= m_Segments.front()->worldLength();
        m_PastSegments.push_back(m_Segments.front());
        m_Segments.erase(m_Segments.begin());
        if (m_Segments.empty()) {
            SpawnNewSegment();
            if (m_Segments.empty()) return;
        }
    }

    Vec3 position;
    Quat rotation;
    m_Segments.front()->GetPointAtInWorldUnit(m_CurrentSegmentDistance, position, rotation);
    // Read before the runner is moved below, as the clouds need the distance it covers in this
    // frame.
    const Vec3 previous = characterController ? characterController->transform().position() : m_LastRunnerPosition;

    // Compares squares, so the shift comes once the runner is more than 100 units from the origin.
    const bool shift = glm::dot(position, position) > k_FloatingOriginThreshold;
    if (parallaxRoot) {
        // At a ratio of 0.5, a runner step of 0.2 moves the clouds 0.1, so they seem to pass at
        // half speed and look far away.
        const Vec3 follow = (position - previous) * parallaxRatio;
        for (Transform* cloud : parallaxRoot->children()) {
            cloud->translate(follow);
            if (shift) cloud->translate(-position);
        }
    }
    if (shift) {
        // Everything the run placed moves back by the runner's position, so coordinates stay
        // small: the segments (and all on them) and the coins the magnet has taken off them.
        for (TrackSegment* segment : m_Segments) segment->transform().translate(-position);
        for (TrackSegment* segment : m_PastSegments) segment->transform().translate(-position);
        if (characterController && characterController->characterCollider)
            for (Object* coin : characterController->characterCollider->magnetCoins)
                coin->transform().translate(-position);
        // The segments have moved, so the pose is asked for again. The runner and
        // m_LastRunnerPosition then hold shifted values, and the next frame's cloud step does not
        // include the jump.
        m_Segments.front()->GetPointAtInWorldUnit(m_CurrentSegmentDistance, position, rotation);
    }
    if (characterController) {
        characterController->transform().setPosition(position);
        characterController->transform().setRotation(rotation);
    }
    m_LastRunnerPosition = position;

    removeClouds(position);
    // "Behind" is measured along the runner's own heading, so a track that has turned away from
    // +z still drops the segments it has left (along world z they would never fall behind).
    const Vec3 heading = rotation * k_forward;
    // The index stays put after an erase, because the following segment has slid into that slot. A
    // segment whose origin lies 31 units behind gives -31, which is below -30, and goes.
    for (size_t i = 0; i < m_PastSegments.size();) {
        TrackSegment* segment = m_PastSegments[i];
        if (glm::dot(segment->transform().position() - position, heading) < k_SegmentRemovalDistance) {
            segment->Cleanup();
            m_PastSegments.erase(m_PastSegments.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    PowerupSpawnUpdate();
    // From 5 to 10 at 0.2 per second takes 25 seconds. The last step may overshoot maxSpeed
    // slightly; the next moving frame sets it back.
    if (m_Speed < maxSpeed)
        m_Speed += k_Acceleration * dt;
    else
        m_Speed = maxSpeed;
    UpdateMultiplier();

    if (PlayerData::exists(engine())) {
        PlayerData& player = playerData();
        // At the highest rank there is nothing further to reach (and rank + 1 would wrap).
        if (player.rank < INT32_MAX &&
            m_TotalWorldDistance > k_RankDistance * (static_cast<float>(player.rank) + 1.0f)) {
            // The distance is that of this run alone: from rank 2 the runner must pass 300 × 3 =
            // 900 units. At most one rank is gained per frame, and it is saved at once.
            player.rank += 1;
            player.Save();
        }
        UpdateMissions(player, *this);
    }
    // Uses the speed just raised above, so the volumes follow the run as it gets faster.
    if (MusicPlayer* music = MusicPlayer::instance(engine())) music->UpdateVolumes(speedRatio());
}

}  // namespace ju::runner
