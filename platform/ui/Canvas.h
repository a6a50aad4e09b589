#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// The root of a UI tree. It covers the whole virtual screen: its rect is the reference
/// resolution fitted inside 1080 x 1920 and grown to fill it (with the default the canvas unit is
/// one screen pixel). Higher sortingOrder draws later, on top.
class Canvas final : public Component {
    SLUICE_COMPONENT(Canvas)
public:
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) { referenceResolution_ = r; }

    /// Screen px per canvas unit.
    float scaleFactor() const;
    /// The canvas rect in canvas units (covers the screen).
    Vec2 size() const;

    /// The enabled canvases of active objects, in no particular order.
    static const std::vector<Canvas*>& live();

    void onEnable() override;
    void onDisable() override;

private:
    int sortingOrder_ = 0;
    Vec2 referenceResolution_{1080, 1920};
};

}  // namespace sluice
