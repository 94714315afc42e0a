#include "runner/run/theme_data.h"

#include "platform/field.h"
#include "platform/object.h"
#include "runner/run/track_segment.h"

namespace ju::runner {

void ThemeZone::visitFields(FieldVisitor& v) {
    visit(v, "length", length);
    visit(v, "segmentTemplates", segmentTemplates);
}

void ThemeData::visitFields(FieldVisitor& v) {
    visit(v, "themeName", themeName);
    visit(v, "cost", cost);
    visit(v, "premiumCost", premiumCost);
    visit(v, "themeIcon", themeIcon);
    visit(v, "zones", zones);
    visit(v, "collectibleTemplate", collectibleTemplate);
    visit(v, "premiumCollectible", premiumCollectible);
    visit(v, "cloudTemplates", cloudTemplates);
    visit(v, "cloudMinimumDistance", cloudMinimumDistance);
    visit(v, "cloudSpread", cloudSpread);
    visit(v, "cloudNumber", cloudNumber);
    visit(v, "skyMesh", skyMesh);
    visit(v, "UIGroundMesh", UIGroundMesh);
    visit(v, "fogColor", fogColor);
}

}  // namespace ju::runner
