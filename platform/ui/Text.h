#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// A label in its object's rect. Data only: the renderer measures, wraps and draws it (DejaVu Sans,
/// DejaVu Sans Bold when bold).
class Text final : public Component {
    SLUICE_COMPONENT(Text)
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    /// Px of the virtual screen.
    int fontSize() const { return fontSize_; }
    void setFontSize(int px) { fontSize_ = px; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    /// Breaks lines at the rect's width.
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    /// Alpha 0: no outline.
    Color outline() const { return outline_; }
    void setOutline(Color c) { outline_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    /// Where the text block sits in the rect: x 0 left .. 1 right, y 0 top .. 1 bottom.
    Vec2 alignmentFactors() const;
    /// The colour to draw with: alpha times the CanvasGroups above (the outline's too).
    Color drawColor() const;

private:
    std::string text_;
    int fontSize_ = 48;
    Color color_;
    Alignment alignment_ = Alignment::MiddleCenter;
    bool bold_ = false;
    bool wrap_ = true;
    Color outline_{0, 0, 0, 0};
    bool raycastTarget_ = false;
};

}  // namespace sluice
