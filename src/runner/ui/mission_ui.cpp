/*
 * Builds the missions popup from the player data and builds it again after each change.
 * MissionUI::Open() clears the old slots and makes three new ones, each a MissionEntry or an
 * AdsForMission. Both lead back to the popup: the claim button calls MissionUI::Claim(), an empty
 * slot's AddNewMission() adds to the data, and each ends in Open(). Nothing kept in a row outlives
 * such a rebuild.
 */
#include "runner/ui/mission_ui.h"

#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runner/data/missions.h"
#include "runner/data/player_data.h"

namespace ju::runner {

namespace {

constexpr Vec4 k_white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 k_black{0.0f, 0.0f, 0.0f, 1.0f};

/// the value cut to a whole number; a value a save file made out of range reads as its bound
long long wholeNumber(float value) {
    // Must come before the clamp: fmin and fmax ignore a NaN operand, so NaN would come out as the
    // upper limit.
    if (std::isnan(value)) return 0;
    // Well inside the range of long long, since converting a float beyond that range is undefined.
    constexpr double k_limit = 1e15;
    // Truncating keeps unfinished progress from looking finished: 99.9 of 100 shows as "99 / 100".
    return static_cast<long long>(std::trunc(std::fmax(-k_limit, std::fmin(k_limit, static_cast<double>(value)))));
}

}  // namespace

void MissionEntry::visitFields(FieldVisitor& v) {
    JU_FIELD(v, descText);
    JU_FIELD(v, rewardText);
    JU_FIELD(v, progressText);
    JU_FIELD(v, claimButton);
    JU_FIELD(v, background);
    JU_FIELD(v, notCompletedColor);
    JU_FIELD(v, completedColor);
}

void MissionEntry::FillWithMission(MissionBase& m, MissionUI& owner) {
    descText->setText(m.GetMissionDesc());
    rewardText->setText(std::to_string(m.reward));

    if (m.isComplete()) {
        claimButton->object().setActive(true);
        progressText->object().setActive(false);
        background->setColor(completedColor);
        progressText->color = k_white;
        descText->color = k_white;
        rewardText->color = k_white;
        // The handler holds the mission's address and a reference to the popup, so both must still
        // exist when the button is pressed.
        claimButton->onClick.bind("Claim", [&owner, mission = &m] { owner.Claim(*mission); });
    } else {
        claimButton->object().setActive(false);
        progressText->object().setActive(true);
        background->setColor(notCompletedColor);
        progressText->color = k_black;
        descText->color = completedColor;
        progressText->setText(std::to_string(wholeNumber(m.progress)) + " / " + std::to_string(wholeNumber(m.max)));
    }
}

void AdsForMission::visitFields(FieldVisitor& v) {
    JU_FIELD(v, missionUI);
    JU_FIELD(v, newMissionText);
    JU_FIELD(v, adsButton);
    JU_FIELD(v, adsPlacementId);
    JU_FIELD(v, adsRewarded);
}

void AdsForMission::onActivate() {
    if (adsButton) adsButton->object().setActive(false);
    if (newMissionText) newMissionText->object().setActive(false);
}

void AdsForMission::AddNewMission() {
    PlayerData& data = PlayerData::instance(engine());
    data.AddMission();
    data.Save();
    // Reopening turns the new mission into a row.
    if (missionUI) missionUI->Open();
}

void MissionUI::visitFields(FieldVisitor& v) {
    JU_FIELD(v, missionPlace);
    JU_FIELD(v, missionEntryTemplate);
    JU_FIELD(v, addMissionButtonTemplate);
}

void MissionUI::Open() {
    object().setActive(true);
    for (Transform* child : missionPlace->transform().children()) child->object().destroy();

    PlayerData& data = PlayerData::instance(engine());
    for (size_t slot = 0; slot < 3; ++slot) {
        // With two missions, slots 0 and 1 become rows and slot 2 an empty one. Missions past the
        // third are not shown.
        if (data.missions.size() > slot) {
            Object& row = engine().instantiate(missionEntryTemplate->object(), &missionPlace->transform());
            row.setActive(true);
            row.getComponent<MissionEntry>()->FillWithMission(*data.missions[slot], *this);
        } else {
            Object& empty = engine().instantiate(addMissionButtonTemplate->object(), &missionPlace->transform());
            // AddNewMission() reopens the popup through this pointer; without it the mission would
            // be saved but the popup left unchanged.
            empty.getComponent<AdsForMission>()->missionUI = this;
            empty.setActive(true);
        }
    }
}

void MissionUI::Claim(MissionBase& m) {
    // The data changes first because Open() reads the missions afresh.
    PlayerData::instance(engine()).ClaimMission(m);
    Open();
}

void MissionUI::Close() { object().setActive(false); }

}  // namespace ju::runner
