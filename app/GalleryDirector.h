#pragma once
#include <string>
#include <vector>

#include "platform/engine/Describe.h"
#include "platform/ui/RectTransform.h"

/// Drives the gallery scene: one marker per ease running along its drawn curve, the loop modes,
/// a full turn beside a shortest-way turn, a pop, and the characters cycling their states.
class GalleryDirector final : public sluice::Component {
    SLUICE_COMPONENT(GalleryDirector)
public:
    void start() override;

private:
    void drawCurve(sluice::RectTransform& track, const std::string& ease);

    std::vector<sluice::Ref<sluice::RectTransform>> easeTracks_;  // marker = child 0 of each track
    std::vector<std::string> easeNames_;
    sluice::Ref<sluice::RectTransform> restartMarker_, yoyoMarker_, countMarker_;
    sluice::Ref<sluice::SceneObject> fullTurn_, shortTurn_, pop_, fadeGroup_;
    float period_ = 1.6f;
    float slideDistance_ = 380;
};
