/*
 * Copies the match's numbers out for readers outside the contest: viewContest takes the live tries
 * from the first controller among the engine's objects, while readMatchRecord needs the store
 * alone.
 */
#include "contest/contest_view.h"

#include "contest/player_colidcheck.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/prefs.h"

namespace ju::contest {

std::optional<ContestView> viewContest(const Engine& engine) {
    for (Object* o : engine.allObjects())
        if (const auto* c = o->getComponent<playerColidcheck>())
            return ContestView{c->UserTryCount, c->UserWinCounterPass, c->AITryCount, c->AIWinCounterPass};
    return std::nullopt;
}

MatchRecord readMatchRecord(const Prefs& store) {
    MatchRecord record;
    record.level = store.getInt("CurrentLevelSave");
    // Exactly 1 counts as a fall; onStart writes 0.
    record.userFell = store.getInt("FailedHittedForSoundsPass") == 1;
    record.userPoints = store.getFloat("UserMissionTotalScore");
    record.rivalPoints = store.getFloat("AIMissionTotalScore");
    return record;
}

}  // namespace ju::contest
