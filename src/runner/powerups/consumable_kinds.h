#pragma once
// The four power-up kinds, with their names, prices and what each does to the run: the magnet
// pulls the coins near the runner in, x2 doubles the score multiplier, invincibility lets
// obstacles pass through, and a life adds one (or coins at full lives).

#include <array>

#include "platform/math.h"
#include "runner/run/consumable.h"

namespace ju {
class Collider;
}  // namespace ju

namespace ju::runner {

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
