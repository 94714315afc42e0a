/*
 * Gives each power-up its effect on the run through the Started, Tick and Ended hooks. The magnet
 * only marks coins, by adding them to the collider's list, and the collider moves them. Score
 * doubling and invincibility change state held by the track and the collider, so their Ended must
 * run to take it back.
 */
#include "runner/powerups/consumable_kinds.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/saturate.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/coin.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

void CoinMagnet::Tick(CharacterInputController& c) {
    Consumable::Tick(c);
    CharacterCollider* collider = c.characterCollider;
    if (!collider) return;
    const Transform& box = collider->transform();
    PhysicsWorld& world = engine().service<Physics>().worldOf(collider->object());
    // The mask 256 is bit 8, the collider's coin layer index. One tick takes in at most 20
    // colliders, the size of the buffer.
    const int count = world.overlapBox(box.position(), k_HalfExtentsBox, box.rotation(), m_ReturnBuffer.data(),
                                       k_ColliderCount, static_cast<uint32_t>(k_LayerMask));
    for (int i = 0; i < count; ++i) {
        Object& coinObject = m_ReturnBuffer[static_cast<size_t>(i)]->object();
        Coin* coin = coinObject.getComponent<Coin>();
        if (!coin || coin->isPremium) continue;
        auto& pulled = collider->magnetCoins;
        if (std::find(pulled.begin(), pulled.end(), &coinObject) != pulled.end()) continue;
        // Detached so the coin stops following its parent while the collider draws it in.
        coinObject.transform().setParent(nullptr, true);
        pulled.push_back(&coinObject);
    }
}

void Score2Multiplier::Started(CharacterInputController& c) {
    Consumable::Started(c);
    m_SinceStart = 0.0f;
    // Registered under this pointer, which Ended uses to remove it; a multiplier of 3 becomes 6.
    if (c.trackManager) c.trackManager->addMultiplyModifier(this, [](int multiplier) { return multiplier * 2; });
}

void Score2Multiplier::Ended(CharacterInputController& c) {
    Consumable::Ended(c);
    if (c.trackManager) c.trackManager->removeMultiplyModifier(this);
}

void Invincibility::Started(CharacterInputController& c) {
    Consumable::Started(c);
    if (c.characterCollider) c.characterCollider->SetInvincible(duration);
}

void Invincibility::Tick(CharacterInputController& c) {
    Consumable::Tick(c);
    // Set again on each tick because the blink timer clears the flag when it runs out, and a
    // second pickup renews the time without calling Started.
    if (c.characterCollider) c.characterCollider->SetInvincibleExplicit(true);
}

void Invincibility::Ended(CharacterInputController& c) {
    Consumable::Ended(c);
    if (c.characterCollider) c.characterCollider->SetInvincibleExplicit(false);
}

bool ExtraLife::CanBeUsed(CharacterInputController& c) const { return c.currentLife() != c.maxLife; }

void ExtraLife::Started(CharacterInputController& c) {
    Consumable::Started(c);
    if (c.currentLife() < k_MaxLives)
        c.setCurrentLife(c.currentLife() + 1);
    else
        c.setCoins(addSaturated(c.coins(), k_CoinValue));
}

}  // namespace ju::runner
