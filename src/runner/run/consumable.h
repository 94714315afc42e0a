#pragma once
// Power-ups: the base every kind derives from, and the four kinds with their names, prices and
// what each does during a run. The runner's controller starts them, the run ticks them and the
// controller ends them; each active one is a copy made for the run, parented to the runner.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "runner/data/consumable_type.h"

namespace ju {
class ParticleEmitter;
class Collider;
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

class CoinMagnet final : public ConsumableOf<CoinMagnet> {
public:
    static constexpr const char* k_className = "CoinMagnet";
    static constexpr Vec3 k_HalfExtentsBox{20.0f, 1.0f, 1.0f};
    static constexpr int k_LayerMask = 256;  ///< the coin layer
    static constexpr int k_ColliderCount = 20;
    void Tick(CharacterInputController& c) override;
    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Magnet"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }

private:
    std::array<Collider*, k_ColliderCount> m_ReturnBuffer{};
};

class Score2Multiplier final : public ConsumableOf<Score2Multiplier> {
public:
    static constexpr const char* k_className = "Score2Multiplier";
    void Started(CharacterInputController& c) override;
    void Ended(CharacterInputController& c) override;
    ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
    std::string GetConsumableName() const override { return "x2"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
};

class Invincibility final : public ConsumableOf<Invincibility> {
public:
    static constexpr const char* k_className = "Invincibility";
    void Started(CharacterInputController& c) override;
    void Tick(CharacterInputController& c) override;
    void Ended(CharacterInputController& c) override;
    ConsumableType GetConsumableType() const override { return ConsumableType::INVINCIBILITY; }
    std::string GetConsumableName() const override { return "Invincible"; }
    int GetPrice() const override { return 1500; }
    int GetPremiumCost() const override { return 5; }
};

class ExtraLife final : public ConsumableOf<ExtraLife> {
public:
    static constexpr const char* k_className = "ExtraLife";
    static constexpr int k_MaxLives = 3;
    static constexpr int k_CoinValue = 10;
    bool CanBeUsed(CharacterInputController& c) const override;
    void Started(CharacterInputController& c) override;
    ConsumableType GetConsumableType() const override { return ConsumableType::EXTRALIFE; }
    std::string GetConsumableName() const override { return "Life"; }
    int GetPrice() const override { return 2000; }
    int GetPremiumCost() const override { return 5; }
};

}  // namespace ju::runner
