#pragma once
// The result page of the contest scene: fills the score labels when the user's fourth try is
// resolved, decides the match and shows the win or loss view.

#include "platform/component.h"

class ResultPageScript : public ju::ComponentOf<ResultPageScript> {
public:
    static constexpr const char* k_className = "ResultPageScript";

    /// called by the contest controller when the user's fourth try is resolved
    void CallingResultPageFunc();
    /// how many times the result page has been called this match (the page itself follows)
    int32_t timesCalled = 0;
    void visitFields(ju::FieldVisitor& v) override;
};
