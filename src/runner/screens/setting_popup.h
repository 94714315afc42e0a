#pragma once
// The settings popup of the loadout screen: three volume sliders and the data wipe, which asks
// first. Volumes change the mixer and the player data at once; the file is written on Close.

#include "platform/component.h"

namespace ju {
class AudioMixer;
class Slider;
}  // namespace ju

namespace ju::runner {

class LoadoutState;

/// "Delete all data?" Yes starts the player afresh and shows it on the loadout screen.
class DataDeleteConfirmation : public ComponentOf<DataDeleteConfirmation> {
public:
    static constexpr const char* k_className = "DataDeleteConfirmation";

    /// shows the question; `owner` is refreshed after a wipe
    void Open(LoadoutState* owner);
    /// wipes the player data (a new save: scores, name, licence and volumes stay), refreshes the
    /// loadout and closes
    void Confirm();
    void Deny() { Close(); }
    void Close();

private:
    LoadoutState* m_LoadoutState = nullptr;
};

class SettingPopup : public ComponentOf<SettingPopup> {
public:
    static constexpr const char* k_className = "SettingPopup";
    static constexpr const char* k_MasterVolumeFloatName = "MasterVolume";
    static constexpr const char* k_MusicVolumeFloatName = "MusicVolume";
    static constexpr const char* k_MasterSFXVolumeFloatName = "MasterSFXVolume";
    /// the volume of a slider at 0 (dB)
    static constexpr float k_MinVolume = -80.0f;

    // ---- editor-assigned ----
    /// exposes the three volumes above (dB); set by the scene builder (a mixer is no scene
    /// object, so it is not among the listed fields)
    AudioMixer* mixer = nullptr;
    /// one per volume, 0 to 1
    Slider* masterSlider = nullptr;
    Slider* musicSlider = nullptr;
    Slider* masterSFXSlider = nullptr;
    /// refreshed after a data wipe
    LoadoutState* loadoutState = nullptr;
    DataDeleteConfirmation* confirmationPopup = nullptr;

    void visitFields(FieldVisitor& v) override;

    /// shows the popup with the sliders where the mixer's volumes are
    void Open();
    /// writes the player data and hides the popup
    void Close();
    /// asks before wiping
    void DeleteData();

    /// a slider at v sets (1 - v) x -80 dB on its volume and in the player data (not saved)
    void MasterVolumeChangeValue(float value);
    void MusicVolumeChangeValue(float value);
    void MasterSFXVolumeChangeValue(float value);

    /// the current volumes (dB)
    float masterVolume() const { return m_MasterVolume; }
    float musicVolume() const { return m_MusicVolume; }
    float masterSFXVolume() const { return m_MasterSFXVolume; }

private:
    float m_MasterVolume = 0.0f;
    float m_MusicVolume = 0.0f;
    float m_MasterSFXVolume = 0.0f;
};

}  // namespace ju::runner
