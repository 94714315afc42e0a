#include "runner/data/theme_data.h"

#include "platform/field.h"

namespace ju::runner {

void ThemeData::visitFields(FieldVisitor& v) {
    visit(v, "themeName", themeName);
    visit(v, "cost", cost);
    visit(v, "premiumCost", premiumCost);
    visit(v, "themeIcon", themeIcon);
    // zones are records, which the field list cannot show; copies take them with the rest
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
