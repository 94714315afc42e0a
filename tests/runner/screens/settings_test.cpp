// The settings popup: sliders that set the mixer's volumes and the player data at once, the file
// written only on Close, the popup reopening where the mixer is; and the data wipe behind its
// confirmation, which keeps the scores, the name, the licence and the volumes.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/fileio.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "runner/data/save_fixture.h"
#include "runner/screens/setting_popup.h"

namespace ju::runner {
namespace {

// Drives the settings popup on a scene wired by hand: a mixer with three exposed volumes, a popup
// with three sliders, and a confirmation box. Moving a slider calls the popup's handler, which
// sets the mixer and the PlayerData shared through the engine; Close writes that data to the file,
// and Open reads the mixer back into the sliders. The wipe goes from DeleteData through the
// confirmation's Confirm or Deny. The popup starts inactive, so a test calls Open first.
class SettingsTest : public test::SaveFileTest {
protected:
    SettingsTest() {
        AudioMixer& m = engine().service<AudioSystem>().makeMixer("Runner");
        AudioMixerGroup& music = m.addGroup("Music");
        AudioMixerGroup& sfx = m.addGroup("SFX");
        m.exposeVolume(SettingPopup::k_MasterVolumeFloatName, m.master());
        m.exposeVolume(SettingPopup::k_MusicVolumeFloatName, music);
        m.exposeVolume(SettingPopup::k_MasterSFXVolumeFloatName, sfx);
        mixer = &m;
        Scene& scene = *engine().activeScene();
        Object& popupObject = scene.createObject("SettingPopup");
        popup = &popupObject.addComponent<SettingPopup>();
        popup->mixer = mixer;
        // Each slider is bound under the name of the popup method it calls. The handlers reach the
        // popup through the fixture's pointer, which is set above, before a slider can fire.
        auto slider = [&](const char* name, std::function<void(float)> handler) {
            auto& s = scene.createObject(name, &popupObject).addComponent<Slider>();
            s.onValueChanged.bind(name, std::move(handler));
            return &s;
        };
        popup->masterSlider = slider("MasterVolumeChangeValue", [this](float v) { popup->MasterVolumeChangeValue(v); });
        popup->musicSlider = slider("MusicVolumeChangeValue", [this](float v) { popup->MusicVolumeChangeValue(v); });
        popup->masterSFXSlider =
            slider("MasterSFXVolumeChangeValue", [this](float v) { popup->MasterSFXVolumeChangeValue(v); });
        popup->confirmationPopup = &scene.createObject("Confirmation").addComponent<DataDeleteConfirmation>();
        popup->confirmationPopup->object().setActive(false);
        popupObject.setActive(false);
        create();
    }
    float volume(const char* name) const {
        // Starts at a value that no test expects, so a read that leaves it untouched cannot pass
        // for a volume of 0 dB.
        float db = 1.0f;
        EXPECT_TRUE(mixer->getFloat(name, db)) << name;
        return db;
    }

    AudioMixer* mixer = nullptr;
    SettingPopup* popup = nullptr;
};

TEST_F(SettingsTest, ASliderSetsItsVolumeAtOnceAndTheFileOnClose) {
    struct Case {
        const char* parameter;
        // Pointers to members let one loop treat the three volumes alike. The pairs follow dB = 80
        // * (value - 1): 0.5 gives -40, 0 gives -80, 0.75 gives -20, and the starting 0 dB stands
        // at 1.
        Slider* SettingPopup::*slider;
        float PlayerData::*stored;
        float value, db;
    };
    const Case cases[] = {
        {SettingPopup::k_MasterVolumeFloatName, &SettingPopup::masterSlider, &PlayerData::masterVolume, 0.5f, -40.0f},
        {SettingPopup::k_MusicVolumeFloatName, &SettingPopup::musicSlider, &PlayerData::musicVolume, 0.0f, -80.0f},
        {SettingPopup::k_MasterSFXVolumeFloatName, &SettingPopup::masterSFXSlider, &PlayerData::masterSFXVolume, 0.75f,
         -20.0f},
    };
    const std::string before = fileBytes(saveFile());
    popup->Open();
    EXPECT_TRUE(popup->object().activeSelf());
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ((popup->*c.slider)->value(), 1.0f) << c.parameter << ": the mixer starts at 0 dB";
    // All three are moved before any is checked, so a handler that wrote to another slider's
    // volume would show.
    for (const auto& c : cases) (popup->*c.slider)->setValue(c.value);
    PlayerData& data = PlayerData::instance(engine());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        EXPECT_FLOAT_EQ(volume(c.parameter), c.db);
        EXPECT_FLOAT_EQ(data.*c.stored, c.db);
    }
    EXPECT_EQ(fileBytes(saveFile()), before) << "nothing is written before Close";

    popup->Close();
    EXPECT_FALSE(popup->object().activeSelf());
    const auto record = parseFile();
    EXPECT_FLOAT_EQ(record.masterVolume, -40.0f);
    EXPECT_FLOAT_EQ(record.musicVolume, -80.0f);
    EXPECT_FLOAT_EQ(record.masterSFXVolume, -20.0f);

    // Reopened, each slider shows where its volume is, and showing it changes nothing.
    for (const auto& c : cases) (popup->*c.slider)->setValue(1.0f - c.value);
    // Moving the sliders away moved the mixer too, so its volumes are put back directly. The music
    // slider is now at 1 while its volume is -80 dB, and Open has to read the mixer to bring it to
    // 0.
    mixer->setFloat(SettingPopup::k_MasterVolumeFloatName, -40.0f);
    mixer->setFloat(SettingPopup::k_MusicVolumeFloatName, -80.0f);
    mixer->setFloat(SettingPopup::k_MasterSFXVolumeFloatName, -20.0f);
    popup->Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        EXPECT_FLOAT_EQ((popup->*c.slider)->value(), c.value);
        // Setting a slider during Open could call its handler, so the volume is checked again for
        // having stayed where it was.
        EXPECT_FLOAT_EQ(volume(c.parameter), c.db);
    }
}

TEST_F(SettingsTest, TheWipeWaitsForYesAndKeepsScoresNameLicenceAndVolumes) {
    PlayerData& data = PlayerData::instance(engine());
    data.coins = 900;
    data.premium = 4;
    data.characters.push_back("Cat Burglar");
    data.usedCharacter = 1;
    data.characterAccessories = {"Cat Burglar:Party Hat"};
    data.themes.push_back("Night");
    data.consumables[ConsumableType::EXTRALIFE] = 2;
    data.InsertScore(1200, "Mia");
    data.previousName = "Mia";
    data.licenceAccepted = true;
    data.masterVolume = -12.0f;
    mixer->setFloat(SettingPopup::k_MasterVolumeFloatName, -12.0f);  // as the game applies it
    data.ftueLevel = 2;
    // Saved before the wipe so the file holds the old progress; otherwise the relaunch at the end
    // could not tell a wipe that reached the disk from one that did not.
    data.Save();

    popup->Open();
    popup->DeleteData();
    DataDeleteConfirmation& confirmation = *popup->confirmationPopup;
    ASSERT_TRUE(confirmation.object().activeSelf());
    confirmation.Deny();
    EXPECT_FALSE(confirmation.object().activeSelf());
    EXPECT_EQ(data.coins, 900) << "no wipe without yes";

    popup->DeleteData();
    confirmation.Confirm();
    EXPECT_FALSE(confirmation.object().activeSelf());
    // The reference taken before the wipe is read again: the wipe has to reset the shared object
    // in place.
    expectNewPlayer(data);
    EXPECT_TRUE(data.characterAccessories.empty());
    EXPECT_EQ(data.usedCharacter, 0);
    EXPECT_EQ(data.ftueLevel, 0);
    ASSERT_EQ(data.highscores.size(), 1u);
    EXPECT_EQ(data.highscores[0].name, "Mia");
    EXPECT_EQ(data.previousName, "Mia");
    EXPECT_TRUE(data.licenceAccepted);
    EXPECT_FLOAT_EQ(data.masterVolume, -12.0f);

    // The wipe is on disk at once: a new launch reads the new player.
    relaunch();
    PlayerData& again = create();
    expectNewPlayer(again);
    ASSERT_EQ(again.highscores.size(), 1u);
    EXPECT_EQ(again.previousName, "Mia");
}

}  // namespace
}  // namespace ju::runner
