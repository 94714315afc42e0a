#pragma once
// The terms screen of the runner's first scene: shown until the player accepts the terms once.

#include "platform/component.h"

namespace ju::runner {

class LicenceDisplayer : public ComponentOf<LicenceDisplayer> {
public:
    static constexpr const char* k_className = "LicenceDisplayer";
    /// called by the engine on the screen's first frame: terms accepted before close it unseen
    void onStart() override;
    /// accept button: stores the acceptance and closes the screen
    void Accepted();
    /// refuse button: quits the app, storing nothing
    void Refuse();
    /// hides the screen
    void Close();
};

}  // namespace ju::runner
