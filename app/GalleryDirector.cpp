/*
 * Sets up a scene of endlessly repeating tweens, apart from one marker that stops after two loops.
 * Everything is launched once from start, which first plots each ease as dots and then sends a
 * marker along the same formula; after that the tween system does the moving. Targets left empty
 * in the scene are skipped, so a partly filled scene still runs.
 */
#include "app/GalleryDirector.h"

#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace sluice;

SLUICE_DESCRIBE(GalleryDirector) {
    d.field("easeTracks", &GalleryDirector::easeTracks_);
    d.field("easeNames", &GalleryDirector::easeNames_);
    d.field("restartMarker", &GalleryDirector::restartMarker_);
    d.field("yoyoMarker", &GalleryDirector::yoyoMarker_);
    d.field("countMarker", &GalleryDirector::countMarker_);
    d.field("fullTurn", &GalleryDirector::fullTurn_);
    d.field("shortTurn", &GalleryDirector::shortTurn_);
    d.field("pop", &GalleryDirector::pop_);
    d.field("fadeGroup", &GalleryDirector::fadeGroup_);
    d.field("period", &GalleryDirector::period_);
    d.field("slideDistance", &GalleryDirector::slideDistance_);
}

void GalleryDirector::drawCurve(RectTransform& track, const std::string& ease) {
    // Small dots along the curve: x is time, y the eased value.
    EaseFn fn = easeByName(ease);
    Vec2 size = track.sizeDelta();
    // Both ends are included: 25 dots, with t running from 0 to 1 in steps of 1/24.
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;
        auto dot = std::make_unique<SceneObject>("Dot");
        auto* rt = dot->addComponent<RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setSizeDelta({6, 6});
        // Eased 0 sits at 10 % of the height and eased 1 at 90 %, which leaves room for eases that
        // overshoot. On a track 100 high that is y 10 to 90. The marker tween must use the same
        // formula to stay on the dots.
        rt->setAnchoredPosition({t * size.x, fn(t) * size.y * 0.8f + size.y * 0.1f});
        auto* img = dot->addComponent<Image>();
        img->setSprite(SpriteRef{"white"});
        img->setColor(Color::rgb(255, 255, 255, 110));
        img->setRaycastTarget(false);
        track.object().adoptChild(std::move(dot))->wakeTree();
    }
}

void GalleryDirector::start() {
    // Tracks and names pair up by index; extras in the longer list are ignored.
    for (std::size_t i = 0; i < easeTracks_.size() && i < easeNames_.size(); ++i) {
        RectTransform* track = easeTracks_[i].get();
        // Checked before drawing, because afterwards the first dot would be taken for the marker.
        if (!track || track->object().childCount() == 0) continue;
        drawCurve(*track, easeNames_[i]);
        auto* marker = track->object().child(0)->getComponent<RectTransform>();
        if (!marker) continue;
        Vec2 size = track->sizeDelta();
        // The marker follows the curve: x linear in time, y eased.
        float h = size.y;
        // The callback outlives this function, so it captures copies of the size and the ease
        // instead of references.
        Tweens::value(marker->object(), 0, 1, period_, [marker, size, h, fn = easeByName(easeNames_[i])](float t) {
            marker->setAnchoredPosition({t * size.x, fn(t) * h * 0.8f + h * 0.1f});
        }).setEase("Linear").setLoops(-1, LoopType::Restart);
    }
    auto slide = [&](RectTransform* m, int loops, LoopType type) {
        if (!m) return;
        // The target is relative to where the scene placed the marker, so only x changes.
        Vec2 from = m->anchoredPosition();
        Tweens::anchorMove(*m, {from.x + slideDistance_, from.y}, period_).setEase("InOutSine").setLoops(loops, type);
    };
    slide(restartMarker_.get(), -1, LoopType::Restart);
    slide(yoyoMarker_.get(), -1, LoopType::Yoyo);
    // Two yoyo loops are one trip out and one back, so this marker ends where it began.
    slide(countMarker_.get(), 2, LoopType::Yoyo);
    if (auto* o = fullTurn_.get()) Tweens::rotate(*o, -360, period_ * 1.5f, true).setEase("Linear").setLoops(-1);
    // -300 degrees faces the same way as +60, which is what sets the shortest way apart from the
    // full turn above.
    if (auto* o = shortTurn_.get()) Tweens::rotate(*o, -300, period_ * 1.5f, false).setEase("InOutSine").setLoops(-1, LoopType::Yoyo);
    if (auto* o = pop_.get()) {
        // The small scale has to be set before the tween, which grows the object from here to 1.
        o->setLocalScale({0.2f, 0.2f});
        Tweens::scale(*o, 1.0f, 0.6f).setEase("OutBack").setDelay(0.3f).setLoops(-1, LoopType::Yoyo);
    }
    if (auto* o = fadeGroup_.get())
        if (auto* g = o->getComponent<CanvasGroup>()) Tweens::fade(*g, 0.25f, period_).setEase("InOutSine").setLoops(-1, LoopType::Yoyo);
}
