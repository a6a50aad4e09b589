#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"

namespace sluice {

/// The view of the world: an orthographic camera centred on its object's position, showing
/// 2 x orthographicSize world units of height over the 1920 px of the virtual screen.
class Camera final : public Component {
    SLUICE_COMPONENT(Camera)
public:
    /// Half the visible height in world units.
    float orthographicSize = 9.6f;
    Color backgroundColor = Color::rgb(49, 77, 121);

    /// The first active camera, preferring one tagged "MainCamera"; nullptr when there is none.
    static Camera* main();

    /// Virtual screen px per world unit.
    float pixelsPerUnit() const;
    /// Virtual screen px (origin top left, y down) to world units (y up) and back.
    Vec2 screenToWorld(Vec2 screenPx) const;
    Vec2 worldToScreen(Vec2 world) const;

    /// The same mapping for a view centred on `centre` with that half height (drawing without a
    /// camera uses the default view).
    static Vec2 worldToScreen(Vec2 world, Vec2 centre, float orthographicSize);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sluice
