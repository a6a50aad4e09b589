/*
 * Describes the label's fields by name and derives the block's place in the rect and its faded
 * colour.
 */
#include "platform/ui/Text.h"

#include "platform/ui/CanvasGroup.h"

namespace sluice {

SLUICE_DESCRIBE(Text) {
    using A = Alignment;
    d.field("text", &Text::text_);
    d.field("fontSize", &Text::fontSize_);
    d.field("color", &Text::color_);
    d.enumField("alignment", &Text::alignment_,
                EnumNames<A>{{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                             {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter},
                             {"MiddleRight", A::MiddleRight}, {"LowerLeft", A::LowerLeft},
                             {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
    d.field("bold", &Text::bold_);
    d.field("wrap", &Text::wrap_);
    d.field("outline", &Text::outline_);
    d.field("raycastTarget", &Text::raycastTarget_);
}

Vec2 Text::alignmentFactors() const {
    int i = static_cast<int>(alignment_);
    // Relies on the enum running row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 gives
    // x 0.5 and 7 / 3 = 2 gives y 1.
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

Color Text::drawColor() const {
    Color c = color_;
    // Fades a copy, so the stored colour keeps its own alpha.
    c.a *= CanvasGroup::effectiveAlpha(object());
    return c;
}

}  // namespace sluice
