/*
 * Applies special rules to a run through its host: a distance limit, a track seed fixed by the
 * date, or a single life. Each of them ends by sending the host to the loadout and returning
 * false.
 */
#include "runner/run/modifier.h"

#include "platform/clock.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

namespace {
/// 1 on 1 January
int dayOfYear(const DateTime& date) {
    // In a common year 1 March gives 1 + 31 + 28 = 60.
    int day = date.day;
    for (int month = 1; month < date.month; ++month) day += PlatformClock::daysInMonth(date.year, month);
    return day;
}
}  // namespace

void LimitedLengthRun::OnRunTick(ModifierHost& host) {
    TrackManager& track = host.modifierTrackManager();
    if (track.worldDistance() >= distance && track.characterController) track.characterController->setCurrentLife(0);
}

bool LimitedLengthRun::OnRunEnd(ModifierHost& host) {
    host.QuitToLoadout();
    return false;
}

// Integer division holds the seed for seven days: days 7 to 13 all give 1.
SeededRun::SeededRun(const DateTime& today) : m_Seed(dayOfYear(today) / 7) {}

void SeededRun::OnRunStart(ModifierHost& host) { host.modifierTrackManager().setTrackSeed(m_Seed); }

bool SeededRun::OnRunEnd(ModifierHost& host) {
    host.QuitToLoadout();
    return false;
}

void SingleLifeRun::OnRunTick(ModifierHost& host) {
    CharacterInputController* runner = host.modifierTrackManager().characterController;
    // Acts only from 2 lives up, so a runner at 0 is not revived.
    if (runner && runner->currentLife() >= 2) runner->setCurrentLife(1);
}

bool SingleLifeRun::OnRunEnd(ModifierHost& host) {
    host.QuitToLoadout();
    return false;
}

}  // namespace ju::runner
