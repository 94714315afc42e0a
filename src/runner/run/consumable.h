#pragma once
// A power-up as the run knows it: the base every kind derives from (powerups/ holds the kinds and
// what each does). The runner's controller starts them, the power-up pass ticks them and ends
// the spent ones; each active one is a copy made for the run, parented to the runner. The base's
// own part is the same for every kind: the time it has run, its sound and its particle effect.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "runner/data/consumable_type.h"

namespace ju {
class ParticleEmitter;
}  // namespace ju

namespace ju::runner {

class CharacterInputController;

class Consumable : public Component {
public:
    /// seconds the effect lasts (s)
    float duration = 0.0f;
    /// sprite shown in the run interface
    std::string icon;
    /// clip played when started
    std::string activatedSound;
    /// particle template spawned on the runner when started
    ParticleEmitter* activatedParticle = nullptr;
    /// may appear on the track
    bool canBeSpawned = true;

    void visitFields(FieldVisitor& v) override;

    virtual ConsumableType GetConsumableType() const = 0;
    virtual std::string GetConsumableName() const = 0;
    /// price in coins
    virtual int GetPrice() const = 0;
    /// price in premium currency
    virtual int GetPremiumCost() const = 0;
    virtual bool CanBeUsed(CharacterInputController&) const { return true; }
    /// called by the controller when the power-up starts: time from 0, sound, particle
    virtual void Started(CharacterInputController& c);
    /// called by the run every frame while the power-up is active
    virtual void Tick(CharacterInputController& c);
    /// called by the controller when the power-up ends: particle gone, sound handed back
    virtual void Ended(CharacterInputController& c);

    /// false once the duration is over
    bool active() const { return m_Active; }
    /// seconds since start (s)
    float timeActive() const { return m_SinceStart; }
    void ResetTime() { m_SinceStart = 0.0f; }

    /// the particle copy spawned by Started, or nullptr
    ParticleEmitter* particleSpawned() const { return m_ParticleSpawned; }

protected:
    bool m_Active = true;
    float m_SinceStart = 0.0f;
    ParticleEmitter* m_ParticleSpawned = nullptr;
};

/// Supplies className() and clone() to a power-up kind.
template <class Self>
class ConsumableOf : public Consumable {
public:
    std::string_view className() const override { return Self::k_className; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace ju::runner
