/*
 * Plays several audio sources as layers of one piece of music, with a single player held in an
 * engine slot. onCreate claims the slot or destroys the object, and onStart then settles the mixer
 * volumes and starts the layers. From there UpdateVolumes fades them with the speed ratio it is
 * given, while PlayOnStemZero swaps the first clip name and restarts them all together.
 */
#include "runner/run/music_player.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "runner/data/player_data.h"
#include "runner/run/engine_slot.h"
#include "runner/run/sequence_runner.h"

namespace ju::runner {

void MusicPlayer::Stem::visitFields(FieldVisitor& v) {
    JU_FIELD(v, source);
    JU_FIELD(v, clip);
    JU_FIELD(v, startingSpeedRatio);
}

void MusicPlayer::visitFields(FieldVisitor& v) {
    JU_FIELD(v, mixer);
    JU_FIELD(v, stems);
    JU_FIELD(v, maxVolume);
}

AudioMixer* MusicPlayer::findMixer() const { return engine().service<AudioSystem>().findMixer(mixer); }

MusicPlayer* MusicPlayer::instance(const Engine& engine) { return engineSlotValue<MusicPlayer*>(engine); }

void MusicPlayer::onCreate() {
    MusicPlayer*& slot = engineSlot<MusicPlayer*>(engine());
    // A second player returns here before it touches the frame rate, the audio pause or the kept
    // objects, so the player already running is left undisturbed.
    if (slot && slot != this) {
        object().destroy();
        return;
    }
    slot = this;
    engine().app().setTargetFrameRate(30);
    engine().service<AudioSystem>().setPaused(false);
    if (!object().parent()) engine().keepAlive(object());
}

void MusicPlayer::onDestroy() {
    // A rejected duplicate is destroyed too, so only the player that holds the slot may clear it.
    if (instance(engine()) == this) engineSlot<MusicPlayer*>(engine()) = nullptr;
}

void MusicPlayer::onStart() {
    if (instance(engine()) != this) return;
    if (!PlayerData::exists(engine())) PlayerData::Create(engine());
    PlayerData& player = PlayerData::instance(engine());
    if (AudioMixer* m = findMixer()) {
        // Stored volumes go to the mixer only once a master volume has been set. Until then the
        // copying runs the other way: the mixer's own levels fill the player data, which is saved.
        if (player.masterVolume > PlayerData::k_VolumeNotSet) {
            m->setFloat("MasterVolume", player.masterVolume);
            m->setFloat("MusicVolume", player.musicVolume);
            m->setFloat("MasterSFXVolume", player.masterSFXVolume);
        } else {
            m->getFloat("MasterVolume", player.masterVolume);
            m->getFloat("MusicVolume", player.musicVolume);
            m->getFloat("MasterSFXVolume", player.masterSFXVolume);
            player.Save();
        }
    }
    startSequence("RestartAllStems", RestartAllStems());
}

std::string MusicPlayer::GetStem(int index) const {
    return index >= 0 && static_cast<size_t>(index) < stems.size() ? stems[static_cast<size_t>(index)].clip
                                                                   : std::string();
}

void MusicPlayer::SetStem(int index, std::string clip) {
    if (index < 0 || static_cast<size_t>(index) >= stems.size()) {
        engine().log().error("Trying to set an undefined stem");
        return;
    }
    stems[static_cast<size_t>(index)].clip = std::move(clip);
}

void MusicPlayer::PlayOnStemZero(Engine& engine, const std::string& clip) {
    MusicPlayer* music = instance(engine);
    // Comparing the names first lets screens that share a tune follow each other without the music
    // starting again.
    if (!music || music->GetStem(0) == clip) return;
    music->SetStem(0, clip);
    SequenceRunner::StartStaticSequence(engine, music->RestartAllStems());
}

Sequence MusicPlayer::RestartAllStems() {
    auto& audio = engine().service<AudioSystem>();
    for (Stem& stem : stems) {
        if (!stem.source) continue;
        stem.source->clip = audio.findClip(stem.clip);
        stem.source->setVolume(0.0f);
        stem.source->play();
    }
    co_await wait(0.05);
    for (Stem& stem : stems)
        if (stem.source) stem.source->setVolume(stem.startingSpeedRatio <= 0.0f ? maxVolume : 0.0f);
}

void MusicPlayer::UpdateVolumes(float currentSpeedRatio) {
    const float step = 0.5f * engine().time().deltaTime();
    for (Stem& stem : stems) {
        if (!stem.source) continue;
        const float target = stem.startingSpeedRatio <= currentSpeedRatio ? maxVolume : 0.0f;
        const float volume = stem.source->volume;
        // The last step lands exactly on the target instead of swinging around it. With maxVolume
        // 0.1 and a frame of 0.04 s the step is 0.02, so a silent stem needs about five frames to
        // reach full volume.
        const float next = volume < target ? (target - volume <= step ? target : volume + step)
                                           : (volume - target <= step ? target : volume - step);
        if (next != volume) stem.source->setVolume(next);
    }
}

}  // namespace ju::runner
