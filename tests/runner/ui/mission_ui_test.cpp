// The missions popup: three slots from the player's missions, progress shown cut to whole
// numbers, the claim of a complete mission, and the empty slot's hidden controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "runner/data/missions.h"
#include "runner/runner_fixture.h"
#include "runner/ui/mission_ui.h"

namespace ju::runner {
namespace {

// Builds the missions popup by hand in a small scene, fills the player's mission list and reads
// back what the rows show. The fixture puts a row template and an empty-slot template under an
// inactive holder and wires both into a MissionUI whose own object starts hidden. A test calls
// setMissions before Open, since the rows are made from the list as it stands then. It reads the
// result through slots(), which leaves out rows already marked for destruction.
constexpr Vec4 k_done{0.1f, 0.8f, 0.2f, 1.0f};
constexpr Vec4 k_open{0.3f, 0.3f, 0.3f, 1.0f};

class MissionUITest : public ::testing::Test {
protected:
    MissionUITest() {
        runner.load([this](Scene& scene) {
            // The templates wait on an inactive holder, as a scene keeps them.
            Object& templates = scene.createObject("Templates");
            templates.setActive(false);
            Object& row = scene.createObject("MissionRow", &templates);
            auto& entry = row.addComponent<MissionEntry>();
            entry.descText = &scene.createObject("Desc", &row).addComponent<Label>();
            entry.rewardText = &scene.createObject("Reward", &row).addComponent<Label>();
            entry.progressText = &scene.createObject("Progress", &row).addComponent<Label>();
            entry.claimButton = &scene.createObject("Claim", &row).addComponent<Button>();
            entry.background = &row.addComponent<Image>();
            // The two state colours differ from each other and from white, so a colour read back
            // from a row tells which state it was painted in.
            entry.completedColor = k_done;
            entry.notCompletedColor = k_open;
            Object& empty = scene.createObject("EmptySlot", &templates);
            auto& ads = empty.addComponent<AdsForMission>();
            ads.newMissionText = &scene.createObject("NewMission", &empty).addComponent<Label>("New mission");
            ads.adsButton = &scene.createObject("AdsButton", &empty).addComponent<Button>();

            Object& popup = scene.createObject("MissionPopup");
            ui = &popup.addComponent<MissionUI>();
            ui->missionPlace = &scene.createObject("MissionPlace", &popup);
            ui->missionEntryTemplate = &entry;
            ui->addMissionButtonTemplate = &ads;
            popup.setActive(false);
        });
    }
    /// replaces the player's missions by these (kind, progress, target, reward)
    void setMissions(std::vector<std::tuple<MissionType, float, float, int>> missions) {
        // This is the live player data that the popup works from, not a copy, so a test can go on
        // reading it after a claim.
        PlayerData& data = runner.playerData();
        data.missions.clear();
        for (auto [type, progress, max, reward] : missions) {
            // The type decides which mission object is made. Its progress, target and reward are
            // then overwritten, so the numbers in a test do not depend on what the factory fills
            // in.
            auto m = MissionBase::GetNewMissionFromType(type);
            m->progress = progress;
            m->max = max;
            m->reward = reward;
            data.missions.push_back(std::move(m));
        }
    }
    /// the slots the popup shows (rows destroyed at the end of the frame are gone)
    std::vector<Object*> slots() const {
        std::vector<Object*> out;
        // A destroyed row stays a child of missionPlace until the frame ends. After a rebuild in
        // the same frame, old and new rows hang there together, and this check keeps only the new
        // ones.
        for (Transform* t : ui->missionPlace->transform().children())
            if (!t->object().destroyPending()) out.push_back(&t->object());
        return out;
    }

    test::RunnerWorld runner;
    MissionUI* ui = nullptr;
};

TEST_F(MissionUITest, OneMissionShowsOneRowAndTwoEmptySlots) {
    // A progress of 3.7 tells cutting from rounding: cut it reads "3 / 10", rounded it would read
    // "4 / 10".
    setMissions({{MissionType::PICKUP, 3.7f, 10.0f, 2}});
    ui->Open();
    EXPECT_TRUE(ui->object().activeSelf());
    const auto shown = slots();
    ASSERT_EQ(shown.size(), 3u);
    auto* row = shown[0]->getComponent<MissionEntry>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->descText->text(), "Pickup 10 fishbones");
    EXPECT_EQ(row->rewardText->text(), "2");
    EXPECT_EQ(row->progressText->text(), "3 / 10");
    EXPECT_TRUE(row->progressText->object().activeSelf());
    EXPECT_FALSE(row->claimButton->object().activeSelf());
    EXPECT_EQ(row->background->color(), k_open);
    // The description of an open mission is drawn in completedColor while the background takes
    // notCompletedColor; on a complete mission the background takes completedColor and the text
    // turns white.
    EXPECT_EQ(row->descText->color, k_done);
    for (size_t i : {1u, 2u}) {
        auto* slot = shown[i]->getComponent<AdsForMission>();
        ASSERT_TRUE(slot) << i;
        EXPECT_TRUE(shown[i]->activeInHierarchy());
        EXPECT_EQ(slot->missionUI, ui);
        EXPECT_FALSE(slot->adsButton->object().activeSelf()) << "an empty slot shows only its picture";
        EXPECT_FALSE(slot->newMissionText->object().activeSelf());
    }
}

TEST_F(MissionUITest, ACompleteMissionIsClaimedFromItsRow) {
    // 1600 against a target of 1500 makes the first mission complete, past its target rather than
    // exactly on it; 1 of 20 leaves the second one open.
    setMissions({{MissionType::SINGLE_RUN, 1600.0f, 1500.0f, 3}, {MissionType::SLIDING, 1.0f, 20.0f, 1}});
    PlayerData& data = runner.playerData();
    data.premium = 4;
    ui->Open();
    auto* row = slots()[0]->getComponent<MissionEntry>();
    EXPECT_TRUE(row->claimButton->object().activeSelf());
    EXPECT_FALSE(row->progressText->object().activeSelf());
    EXPECT_EQ(row->background->color(), k_done);
    EXPECT_EQ(row->descText->color, Vec4(1.0f));

    // The claim pays the reward of 3 onto the 4 premium, giving 7, and rebuilds the popup. The row
    // pointer belongs to the old rows from here on, so the checks below fetch the slots again.
    row->claimButton->click();
    EXPECT_EQ(data.premium, 7);
    EXPECT_EQ(runner.savedRecord().premium, 7) << "a claim is saved";
    ASSERT_EQ(data.missions.size(), 2u) << "the list is topped up";
    const auto shown = slots();
    ASSERT_EQ(shown.size(), 3u) << "the popup is rebuilt";
    // The claimed mission left the front of the list, so the sliding one moved up from the second
    // slot to the first.
    EXPECT_EQ(shown[0]->getComponent<MissionEntry>()->descText->text(), "Slide for 20m");
    runner.world.step();
    EXPECT_EQ(ui->missionPlace->transform().children().size(), 3u) << "the old rows are gone after the frame";
}

}  // namespace
}  // namespace ju::runner
