#include "runner/states/game_manager.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/run/consumable_database.h"
#include "runner/states/a_state.h"

namespace ju::runner {

namespace {

/// Which manager was enabled last, per engine.
class ActiveManager final : public Service {
public:
    explicit ActiveManager(Engine&) {}
    GameManager* manager = nullptr;
};

}  // namespace

void AState::visitFields(FieldVisitor& v) { JU_FIELD(v, manager); }

GameManager* GameManager::instance(Engine& engine) {
    auto* active = engine.findService<ActiveManager>();
    return active ? active->manager : nullptr;
}

void GameManager::visitFields(FieldVisitor& v) {
    JU_FIELD(v, states);
    JU_FIELD(v, m_ConsumableDatabase);
    // The stack reads as the states' names, bottom first; it is rebuilt on every enable, so a
    // copy of the manager takes nothing from it.
    std::vector<std::string> names;
    names.reserve(m_StateStack.size());
    for (const AState* state : m_StateStack) names.push_back(state->GetName());
    visit(v, "m_StateStack", names);
    // The saved purse, so a dump shows what the player keeps.
    if (PlayerData::exists(engine())) {
        PlayerData& data = PlayerData::instance(engine());
        int32_t coins = data.coins;
        int32_t premium = data.premium;
        visit(v, "playerData.coins", coins);
        visit(v, "playerData.premium", premium);
    }
}

void GameManager::onActivate() {
    AssetBundlesDatabaseHandler::CreatePlayerData(engine());
    engine().service<ActiveManager>().manager = this;
    if (m_ConsumableDatabase) m_ConsumableDatabase->Load();

    m_StateDict.clear();
    if (states.empty()) return;
    for (AState* state : states) {
        if (!state) continue;
        state->manager = this;
        m_StateDict[state->GetName()] = state;
    }
    // Whatever the stack held is dropped without exiting those states.
    m_StateStack.clear();
    if (states.front()) PushState(states.front()->GetName());
}

void GameManager::onFrame() {
    if (!m_StateStack.empty()) m_StateStack.back()->Tick();
}

void GameManager::onDestroy() {
    auto* active = engine().findService<ActiveManager>();
    if (active && active->manager == this) active->manager = nullptr;
}

AState* GameManager::FindState(std::string_view stateName) const {
    auto it = m_StateDict.find(stateName);
    return it == m_StateDict.end() ? nullptr : it->second;
}

void GameManager::PushState(std::string_view name) {
    AState* state = FindState(name);
    if (!state) {
        engine().log().error("Can't find the state named " + std::string(name), &object());
        return;
    }
    if (!m_StateStack.empty()) {
        AState* top = m_StateStack.back();
        top->Exit(state);
        state->Enter(top);
    } else {
        state->Enter(nullptr);
    }
    m_StateStack.push_back(state);
}

void GameManager::PopState() {
    if (m_StateStack.size() < 2) {
        engine().log().error("Can't pop states, only one in stack.", &object());
        return;
    }
    AState* top = m_StateStack.back();
    AState* below = m_StateStack[m_StateStack.size() - 2];
    top->Exit(below);
    below->Enter(top);
    m_StateStack.pop_back();
}

void GameManager::SwitchState(std::string_view newState) {
    AState* state = FindState(newState);
    if (!state) {
        engine().log().error("Can't find the state named " + std::string(newState), &object());
        return;
    }
    if (m_StateStack.empty()) {
        // Only a manager with no states has an empty stack, and it has nothing to switch to.
        engine().log().error("Can't switch to " + std::string(newState) + ": no state is active", &object());
        return;
    }
    AState* top = m_StateStack.back();
    top->Exit(state);
    state->Enter(top);
    m_StateStack.pop_back();
    m_StateStack.push_back(state);
}

}  // namespace ju::runner
