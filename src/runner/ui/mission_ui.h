#pragma once
// The missions popup: three slots, each a row for one of the player's missions (with its claim
// button once complete) or an empty slot.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Button;
class Image;
class Label;
class Object;
}  // namespace ju

namespace ju::runner {

class MissionBase;
class MissionUI;

/// One mission row.
class MissionEntry : public ComponentOf<MissionEntry> {
public:
    static constexpr const char* k_className = "MissionEntry";
    Label* descText = nullptr;
    Label* rewardText = nullptr;
    Label* progressText = nullptr;
    Button* claimButton = nullptr;
    Image* background = nullptr;
    Vec4 notCompletedColor{1.0f};
    Vec4 completedColor{1.0f};

    void visitFields(FieldVisitor& v) override;
    /// fills the row from the mission; a complete one gets a claim button that claims it on `owner`
    void FillWithMission(MissionBase& m, MissionUI& owner);
};

/// An empty mission slot.
class AdsForMission : public ComponentOf<AdsForMission> {
public:
    static constexpr const char* k_className = "AdsForMission";
    /// the popup the slot belongs to; set when the slot is made
    MissionUI* missionUI = nullptr;
    Label* newMissionText = nullptr;
    Button* adsButton = nullptr;
    std::string adsPlacementId = "rewardedVideo";
    bool adsRewarded = true;

    void visitFields(FieldVisitor& v) override;
    /// called by the engine whenever the slot becomes active: only the slot's own picture shows
    void onActivate() override;
    /// adds a mission to the player data, saves and reopens the popup
    void AddNewMission();
    void ShowAds() {}
};

class MissionUI : public ComponentOf<MissionUI> {
public:
    static constexpr const char* k_className = "MissionUI";
    /// holds the rows
    Object* missionPlace = nullptr;
    MissionEntry* missionEntryTemplate = nullptr;
    AdsForMission* addMissionButtonTemplate = nullptr;

    void visitFields(FieldVisitor& v) override;
    /// shows the popup with its three slots rebuilt from the player data
    void Open();
    /// claims the mission in the player data, then rebuilds the popup
    void Claim(MissionBase& m);
    void Close();
};

}  // namespace ju::runner
