/*
 * Ties three sliders to the mixer's volumes and the player data, and puts a question before the
 * data wipe. Open sets the sliders from the mixer; from then on each handler converts its slider's
 * value to dB and stores it in the popup, the mixer and the player data. Close saves the player
 * data. The wipe runs through a second popup, which is handed the loadout to refresh.
 */
#include "runner/screens/setting_popup.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runner/data/player_data.h"
#include "runner/states/loadout_state.h"

namespace ju::runner {

namespace {

// Linear in dB: 1 gives 0 dB, 0.75 gives -20 dB and 0 gives -80 dB.
float sliderToDb(float value) { return (1.0f - value) * SettingPopup::k_MinVolume; }
// The inverse of sliderToDb: -20 dB gives 1 - 20 / 80 = 0.75.
float dbToSlider(float db) { return 1.0f + db / -SettingPopup::k_MinVolume; }

}  // namespace

// ------------------------------------------------------------------ confirmation

void DataDeleteConfirmation::Open(LoadoutState* owner) {
    m_LoadoutState = owner;
    object().setActive(true);
}

void DataDeleteConfirmation::Confirm() {
    PlayerData::instance(engine()).NewSave();
    // Comes after the wipe, so the loadout is refreshed from the new data.
    if (m_LoadoutState) m_LoadoutState->Refresh();
    Close();
}

// Only hides the popup; m_LoadoutState is kept until the next Open replaces it.
void DataDeleteConfirmation::Close() { object().setActive(false); }

// ------------------------------------------------------------------ settings

void SettingPopup::visitFields(FieldVisitor& v) {
    JU_FIELD(v, masterSlider);
    JU_FIELD(v, musicSlider);
    JU_FIELD(v, masterSFXSlider);
    JU_FIELD(v, loadoutState);
    JU_FIELD(v, confirmationPopup);
    JU_FIELD(v, m_MasterVolume);
    JU_FIELD(v, m_MusicVolume);
    JU_FIELD(v, m_MasterSFXVolume);
}

void SettingPopup::Open() {
    object().setActive(true);
    // The mixer is the source here, not the player data.
    mixer->getFloat(k_MasterVolumeFloatName, m_MasterVolume);
    mixer->getFloat(k_MusicVolumeFloatName, m_MusicVolume);
    mixer->getFloat(k_MasterSFXVolumeFloatName, m_MasterSFXVolume);
    // Setting a slider runs its handler, which writes the same volume back: nothing changes.
    masterSlider->setValue(dbToSlider(m_MasterVolume));
    musicSlider->setValue(dbToSlider(m_MusicVolume));
    masterSFXSlider->setValue(dbToSlider(m_MasterSFXVolume));
}

void SettingPopup::Close() {
    PlayerData::instance(engine()).Save();
    object().setActive(false);
}

void SettingPopup::DeleteData() { confirmationPopup->Open(loadoutState); }

void SettingPopup::MasterVolumeChangeValue(float value) {
    // A slider at 0.5 gives (1 - 0.5) x -80 = -40 dB; the dB value is what gets stored, not the
    // slider's.
    m_MasterVolume = sliderToDb(value);
    mixer->setFloat(k_MasterVolumeFloatName, m_MasterVolume);
    PlayerData::instance(engine()).masterVolume = m_MasterVolume;
}

void SettingPopup::MusicVolumeChangeValue(float value) {
    m_MusicVolume = sliderToDb(value);
    mixer->setFloat(k_MusicVolumeFloatName, m_MusicVolume);
    PlayerData::instance(engine()).musicVolume = m_MusicVolume;
}

void SettingPopup::MasterSFXVolumeChangeValue(float value) {
    m_MasterSFXVolume = sliderToDb(value);
    mixer->setFloat(k_MasterSFXVolumeFloatName, m_MasterSFXVolume);
    PlayerData::instance(engine()).masterSFXVolume = m_MasterSFXVolume;
}

}  // namespace ju::runner
