/*
 * Turns what the runner's box touches into coins, power-ups, lost lives and, at the last life, the
 * death record. Trigger entries are sorted by the layer of the object touched, and the results go
 * to the controller and, for pickups, to the player data when it exists. The invincible flag is
 * shared: the blink timer and the invincibility power-up both write it, and an obstacle hit reads
 * it. The magnet's list is filled by the power-up, moved along each frame here, and emptied coin
 * by coin as they touch the box.
 */
#include "runner/run/character_collider.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render_settings.h"
#include "platform/saturate.h"
#include "runner/data/character.h"
#include "runner/data/player_data.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/coin.h"
#include "runner/run/consumable.h"
#include "runner/run/obstacle.h"
#include "runner/run/theme_data.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

namespace {
const int32_t k_BlinkingValueId = RenderSettings::propertyToID("_BlinkingValue");

void playOnce(Engine& engine, AudioSource* source, const std::string& clip) {
    if (!source || clip.empty()) return;
    if (const AudioClip* c = engine.service<AudioSystem>().findClip(clip)) source->playOneShot(*c);
}
}  // namespace

void CharacterCollider::visitFields(FieldVisitor& v) {
    JU_FIELD(v, controller);
    JU_FIELD(v, koParticle);
    JU_FIELD(v, coinSound);
    JU_FIELD(v, premiumSound);
    JU_FIELD(v, magnetCoins);
}

// Init and Slide call this too, so the box is there even if they run before onStart. Once a box is
// found, later calls return at once.
void CharacterCollider::takeBox() {
    if (m_Collider) return;
    m_Collider = object().getComponent<BoxCollider>();
    m_Audio = object().getComponent<AudioSource>();
    if (m_Collider) m_StartingColliderHeight = m_Collider->size.y;
}

void CharacterCollider::onStart() { takeBox(); }

void CharacterCollider::Init() {
    takeBox();
    if (koParticle) koParticle->object().setActive(false);
    m_Invincible = false;
    stopSequence("InvincibleTimer");
    // A stopped timer never reaches its own closing lines, so the blink value is put back here.
    engine().service<RenderSettings>().setGlobalFloat(k_BlinkingValueId, 0.0f);
}

void CharacterCollider::Slide(bool sliding) {
    takeBox();
    if (!m_Collider) return;
    if (sliding) {
        m_Collider->size = m_Collider->size * k_SlidingColliderScale;
        m_Collider->center = m_Collider->center - Vec3(0.0f, m_Collider->size.y * 0.5f, 0.0f);
    } else {
        // The reverse order of the shrink: the centre moves by half of the still halved height,
        // the same 0.25 it went down, and only then does the size double.
        m_Collider->center = m_Collider->center + Vec3(0.0f, m_Collider->size.y * 0.5f, 0.0f);
        m_Collider->size = m_Collider->size * k_NotSlidingColliderScale;
    }
}

// Restarted by name so that a new hit renews the one timer, which is also the name Init stops.
void CharacterCollider::SetInvincible(float timer) { restartSequence("InvincibleTimer", InvincibleTimer(timer)); }

Sequence CharacterCollider::InvincibleTimer(float timer) {
    m_Invincible = true;
    auto& render = engine().service<RenderSettings>();
    float time = 0.0f;
    float currentBlink = 1.0f;
    float lastBlink = 0.0f;
    const float blinkPeriod = 0.1f;
    // Clearing the flag from outside, as the end of the invincibility power-up does, also ends the
    // blinking at the next check.
    while (time < timer && m_Invincible) {
        render.setGlobalFloat(k_BlinkingValueId, currentBlink);
        co_await nextFrame();
        time += engine().time().deltaTime();
        lastBlink += engine().time().deltaTime();
        // The value flips between 1 and 0 on the first frame past the period: with frames of 0.04
        // s that is the third, at 0.12 s.
        if (blinkPeriod < lastBlink) {
            lastBlink = 0.0f;
            currentBlink = 1.0f - currentBlink;
        }
    }
    render.setGlobalFloat(k_BlinkingValueId, 0.0f);
    m_Invincible = false;
}

void CharacterCollider::onFrame() {
    // Scaled by the frame time, so a frame of 0.02 s pulls each coin 0.2 units closer.
    const float step = k_MagnetSpeed * engine().time().deltaTime();
    const Vec3 here = transform().position();
    for (Object* coin : magnetCoins)
        coin->transform().setPosition(moveToward(coin->transform().position(), here, step));
}

void CharacterCollider::onTriggerEntry(Collider& other) {
    Object& o = other.object();
    if (!controller) return;
    switch (o.layer()) {
        case k_CoinsLayerIndex: {
            // Off the list before the coin is pooled or destroyed, or onFrame would go on moving a
            // coin that is already collected.
            if (auto it = std::find(magnetCoins.begin(), magnetCoins.end(), &o); it != magnetCoins.end())
                magnetCoins.erase(it);
            Coin* coin = o.getComponent<Coin>();
            if (!coin) return;
            const bool hasPlayer = PlayerData::exists(engine());
            if (coin->isPremium) {
                o.destroy();
                if (hasPlayer) {
                    // Two counts rise for each pickup: the player's lasting total here, and the
                    // run's own on the controller below.
                    int32_t& premium = PlayerData::instance(engine()).premium;
                    premium = addSaturated(premium, 1);
                }
                controller->setPremium(addSaturated(controller->premium(), 1));
                playOnce(engine(), m_Audio, premiumSound);
            } else {
                if (auto& pool = Coin::coinPool(engine()); pool && pool->owns(o))
                    pool->Free(o);
                else
                    o.destroy();
                if (hasPlayer) {
                    int32_t& coins = PlayerData::instance(engine()).coins;
                    coins = addSaturated(coins, 1);
                }
                controller->setCoins(addSaturated(controller->coins(), 1));
                playOnce(engine(), m_Audio, coinSound);
            }
            return;
        }
        case k_ObstacleLayerIndex: {
            // Leaves before anything is changed, so the obstacle stays whole and the runner passes
            // through it.
            if (m_Invincible || controller->IsCheatInvincible()) return;
            controller->StopMoving();
            // Switched off at the first contact so that the same obstacle cannot take a second
            // life.
            other.setEnabled(false);
            if (auto* obstacle = o.getComponent<Obstacle>())
                obstacle->Impacted();
            else
                o.destroy();
            controller->setCurrentLife(controller->currentLife() - 1);
            Character* character = controller->character;
            if (character && character->animator) character->animator->setTrigger("Hit");
            // A hit at 2 lives leaves 1 and starts the 2 s blink; a hit at 1 leaves 0 and fills
            // the death record instead.
            if (controller->currentLife() > 0) {
                if (character) playOnce(engine(), m_Audio, character->hitSound);
                SetInvincible();
            } else {
                if (character) playOnce(engine(), m_Audio, character->deathSound);
                TrackManager* track = controller->trackManager;
                // Names are copied as text, so the record outlasts the character, obstacle and
                // theme it describes. Init leaves it alone, and it holds until the next death.
                m_DeathData.character = character ? character->characterName : std::string();
                Obstacle* obstacle = o.getComponent<Obstacle>();
                m_DeathData.obstacleType = obstacle ? std::string(obstacle->className()) : std::string();
                m_DeathData.themeUsed =
                    track && track->currentTheme() ? track->currentTheme()->themeName : std::string();
                m_DeathData.coins = controller->coins();
                m_DeathData.premium = controller->premium();
                m_DeathData.score = track ? track->score() : 0;
                m_DeathData.worldDistance = track ? track->worldDistance() : 0.0f;
            }
            return;
        }
        case k_PowerupLayerIndex:
            // From here the controller decides the pickup's fate: it joins the running power-ups
            // or is destroyed as a repeat.
            if (auto* consumable = o.getComponent<Consumable>()) controller->UseConsumable(consumable);
            return;
        default: return;
    }
}

}  // namespace ju::runner
