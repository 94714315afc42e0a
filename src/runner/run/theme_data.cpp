/*
 * Hands the settings of a theme, and of each zone in it, to a FieldVisitor one by one. A field
 * added to either struct stays unseen by visitors until it gets a JU_FIELD line here.
 */
#include "runner/run/theme_data.h"

#include "platform/field.h"
#include "platform/object.h"
#include "runner/run/track_segment.h"

namespace ju::runner {

void ThemeZone::visitFields(FieldVisitor& v) {
    JU_FIELD(v, length);
    JU_FIELD(v, segmentTemplates);
}

void ThemeData::visitFields(FieldVisitor& v) {
    JU_FIELD(v, themeName);
    JU_FIELD(v, cost);
    JU_FIELD(v, premiumCost);
    JU_FIELD(v, themeIcon);
    JU_FIELD(v, zones);
    JU_FIELD(v, collectibleTemplate);
    JU_FIELD(v, premiumCollectible);
    JU_FIELD(v, cloudTemplates);
    JU_FIELD(v, cloudMinimumDistance);
    JU_FIELD(v, cloudSpread);
    JU_FIELD(v, cloudNumber);
    JU_FIELD(v, skyMesh);
    JU_FIELD(v, UIGroundMesh);
    JU_FIELD(v, fogColor);
}

}  // namespace ju::runner
