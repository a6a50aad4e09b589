/*
 * Registers an image's drawing settings as named fields and works out its final colour.
 * drawColor() starts from the image's own colour, applies the tint of a button on the same object,
 * then the fade of the groups; it stores nothing, so each call reflects the current state.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace sluice {

SLUICE_DESCRIBE(Image) {
    d.field("sprite", &Image::sprite_);
    d.field("color", &Image::color_);
    d.enumField("imageType", &Image::imageType_,
                EnumNames<Type>{{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}});
    d.enumField("fillMethod", &Image::fillMethod_,
                EnumNames<FillMethod>{{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial360", FillMethod::Radial360}});
    d.field("fillOrigin", &Image::fillOrigin_);
    d.field("fillAmount", &Image::fillAmount_);
    d.field("fillClockwise", &Image::fillClockwise_);
    d.field("preserveAspect", &Image::preserveAspect_);
    d.field("raycastTarget", &Image::raycastTarget_);
    d.field("sliceBorder", &Image::sliceBorder_);
}

Color Image::drawColor() const {
    Color c = color_;
    if (const Button* b = object().getComponent<Button>(); b && b->enabled()) {
        // Tinting multiplies channel by channel: red 0.8 with tint 0.5 gives 0.4.
        Color t = b->tint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    // Groups touch alpha alone, on top of any tint: 0.5 under a group at 0.5 ends as 0.25.
    c.a *= CanvasGroup::effectiveAlpha(object());
    return c;
}

}  // namespace sluice
