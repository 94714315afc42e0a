#pragma once
// Holders without behaviour: a power-up's picture and count on a screen, and the mark of a value
// the analytics may read.

#include "platform/component.h"

namespace ju {
class Image;
class Label;
}  // namespace ju

namespace ju::runner {

class ConsumableIcon : public ComponentOf<ConsumableIcon> {
public:
    static constexpr const char* k_className = "ConsumableIcon";
    Label* numberTxt = nullptr;
    Image* iconImg = nullptr;

    void visitFields(FieldVisitor& v) override;
};

/// Marks a field or type as readable by the analytics; it carries no data.
struct ExposedToAnalyticsAttribute {};

}  // namespace ju::runner
