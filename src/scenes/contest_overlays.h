#pragma once
// What the contest stage carries around the match itself: the result page with its win and
// loss views, the in-game menu and its pages, the fall groan and the spinning trophy, and the
// level hazards of both lanes. The stage builder calls these once its own objects exist.

#include <vector>

namespace ju {
class AudioSource;
class Object;
}  // namespace ju
namespace ju::results {
class ResultPageScript;
}

namespace ju::scenes {

struct Kit;

/// The stage's objects the result page takes over.
struct ResultPageLinks {
    ju::results::ResultPageScript& page;  ///< on an object nothing deactivates
    ju::Object& screenCanvas;             ///< the contest screen
    /// the jump key, the boost button, the cover and the pad: they join the in-play set
    std::vector<ju::Object*> playControls;
    ju::Object& topBar;           ///< the top bar of the contest screen
    ju::Object& cameraRig;        ///< the play camera rig
    ju::Object& finishingCamera;  ///< the contest's camera on a clean landing
    ju::Object& characterModel;   ///< the user's figure, hidden in the winner view
    ju::Object& dummyFigure;      ///< the fallen figure, first shown at the first fall
    ju::AudioSource& cheer;
    ju::AudioSource& groan;
};

/// the score board, black flash, win and loss views, loading overlay, menu pages, the groan
/// under the fallen figure and the winner's trophy
void buildResultPage(Kit& kit, const ResultPageLinks& links);

/// the holes of both lanes, the sliding floor plates and the component that picks the level's hazard
void buildHazards(Kit& kit);

}  // namespace ju::scenes
