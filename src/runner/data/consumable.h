#pragma once
// Power-ups: the base every kind derives from, and the four kinds with their names and prices.
// What each one does during a run joins them with the runner gameplay.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "runner/data/consumable_type.h"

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

    /// false once the duration is over
    bool active() const { return m_Active; }
    /// seconds since start (s)
    float timeActive() const { return m_SinceStart; }
    void ResetTime() { m_SinceStart = 0.0f; }

protected:
    bool m_Active = true;
    float m_SinceStart = 0.0f;
};

/// Supplies className() and clone() to a power-up kind.
template <class Self>
class ConsumableOf : public Consumable {
public:
    std::string_view className() const override { return Self::k_className; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }
};

class CoinMagnet final : public ConsumableOf<CoinMagnet> {
public:
    static constexpr const char* k_className = "CoinMagnet";
    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Magnet"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
};

class Score2Multiplier final : public ConsumableOf<Score2Multiplier> {
public:
    static constexpr const char* k_className = "Score2Multiplier";
    ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
    std::string GetConsumableName() const override { return "x2"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
};

class Invincibility final : public ConsumableOf<Invincibility> {
public:
    static constexpr const char* k_className = "Invincibility";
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
    ConsumableType GetConsumableType() const override { return ConsumableType::EXTRALIFE; }
    std::string GetConsumableName() const override { return "Life"; }
    int GetPrice() const override { return 2000; }
    int GetPremiumCost() const override { return 5; }
};

}  // namespace ju::runner
