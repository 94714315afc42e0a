/*
 * Holds small scene helpers that act when the engine or an animator calls them and otherwise keep
 * to themselves. Two of them reach the runner's shared objects: the channel assignment needs the
 * music player to exist already, as it takes the mixer name from it, and the restart behaviour
 * looks up the track manager.
 */
#include "runner/run/scene_utilities.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/render_settings.h"
#include "runner/run/music_player.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

void AssignOutputChannel::visitFields(FieldVisitor& v) { JU_FIELD(v, mixerGroup); }

void AssignOutputChannel::onCreate() {
    auto* source = object().getComponent<AudioSource>();
    if (!source) {
        engine().log().error("That object don't have any audio source, can't change it's output (" + object().name() +
                             ")");
        setEnabled(false);
        return;
    }
    MusicPlayer* music = MusicPlayer::instance(engine());
    AudioMixer* mixer = music ? engine().service<AudioSystem>().findMixer(music->mixer) : nullptr;
    if (!mixer) {
        engine().log().error("Could not find any group called " + mixerGroup);
        return;
    }
    const auto groups = mixer->findMatchingGroups(mixerGroup);
    if (groups.empty()) {
        engine().log().error("Could not find any group called " + mixerGroup);
        return;
    }
    // The search may also return groups with other names, so only an exact match is used; without
    // one the source keeps its output.
    for (AudioMixerGroup* group : groups)
        if (group->name() == mixerGroup) {
            source->setOutputGroup(group);
            return;
        }
}

void CountdownSound::onActivate() {
    m_Source = object().getComponent<AudioSource>();
    // The countdown starts now but the sound only after k_StartDelay. A 4 s clip would end at 4.5
    // s, while the object goes off just after 4 s. Without a clip the time is 0, and the first
    // frame that takes any time switches it off.
    m_TimeToDisable = m_Source && m_Source->clip ? m_Source->clip->length : 0.0f;
    if (m_Source) m_Source->playDelayed(k_StartDelay);
}

void CountdownSound::onFrame() {
    m_TimeToDisable -= engine().time().deltaTime();
    if (m_TimeToDisable < 0.0f) object().setActive(false);
}

void WorldCurver::visitFields(FieldVisitor& v) { JU_FIELD(v, curveStrength); }

void WorldCurver::onActivate() { m_CurveStrengthID = RenderSettings::propertyToID("_CurveStrength"); }

void WorldCurver::onFrame() { engine().service<RenderSettings>().setGlobalFloat(m_CurveStrengthID, curveStrength); }

void RandomAnimation::visitFields(FieldVisitor& v) {
    JU_FIELD(v, parameter);
    JU_FIELD(v, count);
}

void RandomAnimation::OnStateEnter(Animator& animator) {
    // The upper bound is exclusive: a count of 3 gives 0, 1 or 2.
    animator.setInteger(parameter, animator.engine().random().rangeInt(0, count));
}

void RestartRunning::OnStateExit(Animator& animator) {
    if (animator.getBool("Dead")) return;
    if (TrackManager* track = TrackManager::instance(animator.engine())) track->StartMove(true);
}

}  // namespace ju::runner
