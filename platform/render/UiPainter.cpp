/*
 * Draws UI objects in the order the EventSystem gives. prepare() fills order_ and looks for the
 * topmost object that hides all under it, paint() starts there, and drawObject() sends an object's
 * image, text and particles to their own routines. Shapes that can't be plain fills or copies are
 * built as polygons or grids in fractions of the rect, y up, and sent as triangles. poly_, verts_
 * and idx_ are scratch shared by those routines, so each use overwrites the last. order_ holds
 * bare pointers: its objects must stay alive from prepare() to paint().
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/anim/ParticleEffect.h"
#include "platform/engine/Input.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextCache.h"
#include "platform/render/WorldPainter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sluice {
namespace {
constexpr float kPi = 3.14159265358979f;
// Painted with the image's own alpha where the cache has no picture and none is pending.
const Color kMissing = Color::rgb(255, 0, 255);

// The point where a ray from the middle of the unit box at `degrees` (0 right, counter-clockwise)
// leaves it.
Vec2 boxEdge(float degrees) {
    float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    // Stretches the ray until its longer part is exactly half the box. At 0 degrees t is 0.5,
    // giving (1, 0.5); at 45 both parts are 0.707, t is 0.707, giving the corner (1, 1). The
    // larger of the two is never under 0.7, so the division holds.
    float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

// A text texture as a sprite (never opaque), so that it is copied as sprites are.
SpriteImage textSprite(SDL_Texture* tex, int w, int h, const Uint8* pixels, int pitch) {
    SpriteImage img;
    img.texture = tex;
    img.w = w;
    img.h = h;
    img.pixels = pixels;
    img.pitch = pitch;
    return img;
}

// Px on the screen per local unit along the rect's x and y.
Vec2 screenScale(const RectTransform::Frame& f) {
    // Lengths of the frame's two axis vectors: a turn leaves them alone, and a mirrored axis loses
    // its sign.
    return {std::hypot(f.a, f.b) * f.canvasScale, std::hypot(f.c, f.d) * f.canvasScale};
}
}  // namespace

void UiPainter::draw(const EventSystem& events) {
    prepare(events);
    paint();
}

bool UiPainter::prepare(const EventSystem& events) {
    events.drawOrder(order_);
    from_ = 0;
    // Searched from the last drawn backwards, so the first hit leaves the fewest objects to paint.
    // The index is tested before it drops, which lets an unsigned count stop after 0 and skips an
    // empty list.
    for (std::size_t i = order_.size(); i-- > 0;)
        if (covers(*order_[i])) {
            from_ = i;
            return true;
        }
    return false;
}

// Relies on the order and start left by the last prepare(); before the first one the list is empty
// and nothing is drawn.
void UiPainter::paint() {
    for (std::size_t i = from_; i < order_.size(); ++i) drawObject(*order_[i]);
}

bool UiPainter::covers(const SceneObject& o) const {
    // The first enabled image, the same choice drawObject() makes, so the test is about the
    // picture that will be painted.
    const Image* image = nullptr;
    for (auto& c : o.components())
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->enabled()) {
            image = i;
            break;
        }
    if (!image || image->imageType() != Image::Type::Simple) return false;
    const std::string& name = image->sprite().name;
    // A sprite that keeps its shape may leave bands of the rect open.
    if (!name.empty() && image->preserveAspect()) return false;
    auto frame = RectTransform::frameOf(o);
    if (!frame) return false;
    ScreenRect r = frame->screenRect();
    // Within half a pixel: the fill is made on whole pixels.
    if (r.rotation != 0 || r.x > 0.5f || r.y > 0.5f || r.x + r.w < Input::kScreenWidth - 0.5f ||
        r.y + r.h < Input::kScreenHeight - 0.5f)
        return false;
    std::optional<Color> flat = name.empty() ? std::optional<Color>(Color::white()) : Sprites::flatColour(name);
    // Judged on the alpha byte after conversion: the sprite's flat alpha times the tint must come
    // to 255. A sprite with no single flat colour is never taken for a cover.
    return flat && Painter::toSdl({0, 0, 0, flat->a * image->drawColor().a}).a == 255;
}

void UiPainter::warm(const SceneObject& o) {
    if (!o.getComponent<RectTransform>()) return;
    // Takes in disabled images and every image on the object, where drawing takes just the first
    // enabled one.
    for (auto& c : o.components()) {
        auto* image = dynamic_cast<const Image*>(c.get());
        if (!image || image->sprite().name.empty()) continue;
        auto frame = RectTransform::frameOf(o);
        if (!frame || frame->size.x == 0 || frame->size.y == 0) continue;
        const std::string& name = image->sprite().name;
        if (image->imageType() == Image::Type::Sliced && image->sliceBorder() > 0) {
            // Must ask for the same size as sliced() does, or the picture made here is not the one
            // wanted when drawing.
            Vec2 nat = Sprites::naturalSize(name), k = screenScale(*frame);
            sprites_.warm(name, nat.x * k.x, nat.y * k.y);
        } else {
            // The same sum as in simple() and filled(), for the same reason.
            ScreenRect r = frame->screenRect();
            Box box = boxOf(*image, *frame);
            sprites_.warm(name, r.w * (box.u1 - box.u0), r.h * (box.v1 - box.v0));
        }
    }
}

UiPainter::Box UiPainter::boxOf(const Image& image, const RectTransform::Frame& frame) {
    Box box;
    Vec2 nat = Sprites::naturalSize(image.sprite().name);
    // Callers have already turned away rects with a zero side, which the division below needs. A
    // sprite without a natural size keeps the whole box.
    if (image.preserveAspect() && image.imageType() != Image::Type::Sliced && nat.x > 0 && nat.y > 0) {
        // The largest box of the sprite's shape in the rect, centred.
        float rect = std::fabs(frame.size.x / frame.size.y), own = nat.x / nat.y;
        // A sprite wider in shape than the rect fills its width, otherwise its height. A square
        // sprite in a 200 by 100 rect has own 1 and rect 2, so w is 0.5 and the box runs from 0.25
        // to 0.75 across.
        if (own > rect) {
            float h = rect / own;
            box.v0 = 0.5f - h * 0.5f;
            box.v1 = 0.5f + h * 0.5f;
        } else {
            float w = own / rect;
            box.u0 = 0.5f - w * 0.5f;
            box.u1 = 0.5f + w * 0.5f;
        }
    }
    return box;
}

void UiPainter::drawObject(const SceneObject& o) {
    // On one object: the image, then its label, then sparkles over both, whatever the order of
    // the components.
    const Image* image = nullptr;
    const Text* text = nullptr;
    const ParticleEffect* effect = nullptr;
    // The first enabled image and text are kept, while a later screen-space effect replaces an
    // earlier one.
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && !image) image = i;
        else if (auto* t = dynamic_cast<const Text*>(c.get()); t && !text) text = t;
        else if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()); fx && fx->space() == ParticleEffect::Space::Screen)
            effect = fx;
    }
    if (image || text) {
        if (auto frame = RectTransform::frameOf(o)) {
            if (image) drawImage(*image, *frame);
            if (text) drawText(*text, *frame);
        }
    }
    // Needs no rect, so particles are drawn even when no frame was found.
    if (effect) world_.drawParticles(effect->particles(), nullptr);
}

void UiPainter::drawImage(const Image& image, const RectTransform::Frame& frame) {
    Color colour = image.drawColor();
    // A zero side would be divided by in boxOf() and sliced(). Negative sizes pass, and are
    // handled by their absolute value there.
    if (colour.a <= 0 || frame.size.x == 0 || frame.size.y == 0) return;
    Box box = boxOf(image, frame);
    switch (image.imageType()) {
        case Image::Type::Simple: simple(image, frame, box, colour); break;
        // Gets no box, since boxOf() leaves sliced images the whole rect.
        case Image::Type::Sliced: sliced(image, frame, colour); break;
        case Image::Type::Filled: filled(image, frame, box, colour); break;
    }
}

void UiPainter::simple(const Image& image, const RectTransform::Frame& frame, const Box& box, Color colour) {
    const std::string& name = image.sprite().name;
    ScreenRect r = frame.screenRect();
    float bw = r.w * (box.u1 - box.u0), bh = r.h * (box.v1 - box.v0);
    // An image without a sprite counts as flat white, so it shows its tint alone.
    std::optional<Color> flat = name.empty() ? std::optional<Color>(Color::white()) : Sprites::flatColour(name);
    if (flat && r.rotation == 0) {
        // Dim panels, covers and plain boxes: a fill, never a scaled copy.
        Color c{colour.r * flat->r, colour.g * flat->g, colour.b * flat->b, colour.a * flat->a};
        // The box measures up from the bottom and the screen down from the top, so the top edge
        // lies at 1 - v1.
        painter_.fillRect(r.x + r.w * box.u0, r.y + r.h * (1 - box.v1), bw, bh, c);
        return;
    }
    // Only a turned plain box gets here; it is sent as a polygon because a fill can't turn.
    if (name.empty()) {
        poly_ = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        fan(nullptr, frame, box, poly_, colour);
        return;
    }
    SpriteImage img = sprites_.get(name, bw, bh, r.rotation == 0 && !r.flipX && !r.flipY);
    // Still being made: nothing is drawn this time, rather than the missing colour.
    if (img.pending) return;
    if (!img) {
        poly_ = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        fan(nullptr, frame, box, poly_, {kMissing.r, kMissing.g, kMissing.b, colour.a});
        return;
    }
    // The box is centred in the rect, so flips leave its place alone.
    float x = r.x + r.w * box.u0, y = r.y + r.h * (1 - box.v1);
    // The pivot is given from the copy's own top left, so a box smaller than its rect still turns
    // about the rect's pivot. With the rect at x 100, 200 wide, and u0 at 0.25, x is 150 and a
    // pivot at 200 becomes 50.
    painter_.image(img, x, y, bw, bh, -r.rotation, {r.pivot.x - x, r.pivot.y - y}, r.flipX, r.flipY, colour);
}

// Nine patches: the corners keep their size, the edges stretch one way, the middle both.
void UiPainter::sliced(const Image& image, const RectTransform::Frame& frame, Color colour) {
    const std::string& name = image.sprite().name;
    Vec2 nat = Sprites::naturalSize(name);
    float border = std::max(0.0f, image.sliceBorder());
    // Without a border or a natural size there are no patches to cut, so the image is stretched
    // whole.
    if (name.empty() || nat.x <= 0 || border <= 0) {
        simple(image, frame, {}, colour);
        return;
    }
    Vec2 k = screenScale(frame);
    // Asked for at natural size times screen scale, so that corners are copied without stretching.
    // With border 10, a natural width of 64 and scale 2, a picture 128 wide has a 20 pixel corner,
    // and the corner on screen is 20 pixels too.
    SpriteImage img = sprites_.get(name, nat.x * k.x, nat.y * k.y);
    if (img.pending) return;
    if (!img) {
        simple(image, frame, {}, colour);
        return;
    }
    float w = std::fabs(frame.size.x), h = std::fabs(frame.size.y);
    // Borders stop at half the rect so that opposite corners meet and don't overlap: border 20 in
    // a width of 30 gives 15 / 30 = 0.5, and the middle column is empty.
    float bx = std::min(border, w * 0.5f) / w, by = std::min(border, h * 0.5f) / h;
    float tu = std::min(0.5f, border / nat.x), tv = std::min(0.5f, border / nat.y);
    ScreenRect r = frame.screenRect();
    if (r.rotation == 0 && !r.flipX && !r.flipY) {
        // Upright: nine plain copies, on whole pixels so that the patches meet without seams.
        const float xs[4] = {r.x, r.x + bx * r.w, r.x + (1 - bx) * r.w, r.x + r.w};
        const float ys[4] = {r.y, r.y + by * r.h, r.y + (1 - by) * r.h, r.y + r.h};
        const int us[4] = {0, static_cast<int>(std::lround(tu * img.w)), static_cast<int>(std::lround((1 - tu) * img.w)), img.w};
        const int vs[4] = {0, static_cast<int>(std::lround(tv * img.h)), static_cast<int>(std::lround((1 - tv) * img.h)), img.h};
        int px[4], py[4];
        // Edges are rounded first and sizes taken as differences, so neighbours share an edge
        // exactly. Edges at 10.4, 20.6, 89.4 and 99.6 become 10, 21, 89 and 100, giving widths 11,
        // 68 and 11.
        for (int i = 0; i < 4; ++i) {
            px[i] = static_cast<int>(std::round(xs[i]));
            py[i] = static_cast<int>(std::round(ys[i]));
        }
        Sprites::Patches patches;
        patches.w = px[3] - px[0];
        patches.h = py[3] - py[0];
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                patches.src[j * 3 + i] = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                // Kept relative to the box's top left, so the patches don't depend on where a box
                // of this size stands.
                patches.dst[j * 3 + i] = {px[i] - px[0], py[j] - py[0], px[i + 1] - px[i], py[j + 1] - py[j]};
            }
        // A box that keeps its size: the nine patches put together once.
        if (SpriteImage framed = sprites_.framed(name, nat.x * k.x, nat.y * k.y, patches)) {
            painter_.image(framed, static_cast<float>(px[0]), static_cast<float>(py[0]), static_cast<float>(framed.w),
                           static_cast<float>(framed.h), 0, {0, 0}, false, false, colour);
            return;
        }
        // No joined picture was given, so each patch is copied from the sprite. Those rounded or
        // squeezed to nothing are passed over.
        for (int p = 0; p < 9; ++p) {
            const SDL_Rect& src = patches.src[p];
            const SDL_Rect& dst = patches.dst[p];
            if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) continue;
            painter_.part(img, src, static_cast<float>(px[0] + dst.x), static_cast<float>(py[0] + dst.y), static_cast<float>(dst.w),
                          static_cast<float>(dst.h), 0, {0, 0}, false, false, colour);
        }
        return;
    }
    // Turned or mirrored: a grid of 16 corners placed through the frame. The rect's rows rise
    // while the texture's v falls, hence the reversed order of sv.
    const float fx[4] = {0, bx, 1 - bx, 1}, fy[4] = {0, by, 1 - by, 1};     // rect, from bottom left
    const float su[4] = {0, tu, 1 - tu, 1}, sv[4] = {1, 1 - tv, tv, 0};     // texture, v down
    SDL_Color c = Painter::toSdl(colour);
    verts_.clear();
    idx_.clear();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec2 p = frame.normalizedToScreen({fx[i], fy[j]});
            verts_.push_back({{p.x, p.y}, c, {su[i], sv[j]}});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // The cell's bottom left corner in rows of four. The middle cell has a = 5 and gives
            // triangles 5, 6, 10 and 5, 10, 9.
            int a = j * 4 + i;
            idx_.insert(idx_.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
    painter_.triangles(img.texture, verts_, idx_);
}

void UiPainter::filled(const Image& image, const RectTransform::Frame& frame, const Box& box, Color colour) {
    float amount = clamp01(image.fillAmount());
    if (amount <= 0) return;
    int origin = image.fillOrigin();
    poly_.clear();
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal: {
            // Origin 1 fills from the far end: an amount of 0.25 covers 0.75 to 1 there, and 0 to
            // 0.25 otherwise. The vertical case does the same upwards.
            float a = origin == 1 ? 1 - amount : 0, b = origin == 1 ? 1 : amount;
            poly_ = {{a, 1}, {b, 1}, {b, 0}, {a, 0}};
            break;
        }
        case Image::FillMethod::Vertical: {
            float a = origin == 1 ? 1 - amount : 0, b = origin == 1 ? 1 : amount;
            poly_ = {{0, b}, {1, b}, {1, a}, {0, a}};
            break;
        }
        case Image::FillMethod::Radial360: {
            // At a full turn the start and end edges would coincide, so the plain box is used.
            if (amount >= 1) {
                poly_ = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
                break;
            }
            // From the middle: the start edge, every corner passed, the end edge.
            static const float kStart[4] = {-90, 0, 90, 180};
            float start = kStart[std::clamp(origin, 0, 3)];
            float dir = image.fillClockwise() ? -1.0f : 1.0f;
            float sweep = amount * 360.0f;
            // The middle goes first because fan() joins every later pair of points to it. This
            // holds past half a turn too, when the shape is no longer convex.
            poly_.push_back({0.5f, 0.5f});
            poly_.push_back(boxEdge(start));
            float corners[4];
            int n = 0;
            for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
                // Degrees travelled from the start to this corner in the filling direction; 720
                // keeps the remainder positive. Starting at 90 and going clockwise, corner 45 lies
                // at 45 and corner 315 at 135, so an amount of 0.25, a sweep of 90, passes only
                // the first.
                float along = std::fmod((corner - start) * dir + 720.0f, 360.0f);
                if (!(along > 0 && along < sweep)) continue;
                // Kept in order as they come; at most four, so no sort needed.
                int at = n++;
                while (at > 0 && corners[at - 1] > along) {
                    corners[at] = corners[at - 1];
                    --at;
                }
                corners[at] = along;
            }
            // Travelled distances are turned back into angles here.
            for (int i = 0; i < n; ++i) poly_.push_back(boxEdge(start + dir * corners[i]));
            poly_.push_back(boxEdge(start + dir * sweep));
            break;
        }
    }
    const std::string& name = image.sprite().name;
    SDL_Texture* tex = nullptr;
    if (!name.empty()) {
        ScreenRect r = frame.screenRect();
        // Sized for the whole box whatever the amount, so a moving fill keeps asking for the same
        // picture.
        SpriteImage img = sprites_.get(name, r.w * (box.u1 - box.u0), r.h * (box.v1 - box.v0));
        if (img.pending) return;
        if (!img) colour = {kMissing.r, kMissing.g, kMissing.b, colour.a};
        tex = img.texture;
    }
    fan(tex, frame, box, poly_, colour);
}

void UiPainter::fan(SDL_Texture* tex, const RectTransform::Frame& frame, const Box& box, const std::vector<Vec2>& uv, Color colour) {
    if (uv.size() < 3) return;
    SDL_Color c = Painter::toSdl(colour);
    // The callers pass poly_ as uv, so only the other two buffers may be emptied here.
    verts_.clear();
    idx_.clear();
    for (Vec2 p : uv) {
        // The point is placed inside the box, but its own fractions stay the texture coordinates:
        // a partial fill cuts the picture and doesn't squeeze it.
        Vec2 s = frame.normalizedToScreen({box.u0 + p.x * (box.u1 - box.u0), box.v0 + p.y * (box.v1 - box.v0)});
        verts_.push_back({{s.x, s.y}, c, {p.x, 1 - p.y}});
    }
    // Five points give 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(uv.size()); ++i) idx_.insert(idx_.end(), {0, i, i + 1});
    painter_.triangles(tex, verts_, idx_);
}

void UiPainter::drawText(const Text& text, const RectTransform::Frame& frame) {
    Color colour = text.drawColor();
    // The canvas scale is divided by below, so it must be above zero.
    if (text.text().empty() || colour.a <= 0 || frame.canvasScale <= 0) return;
    float cs = frame.canvasScale;
    Vec2 align = text.alignmentFactors();
    TextCache::Style style;
    style.px = std::max(1, static_cast<int>(std::lround(text.fontSize() * cs)));
    style.bold = text.bold();
    style.wrapWidth = text.wrap() ? std::max(1, static_cast<int>(std::lround(std::fabs(frame.size.x) * cs))) : 0;
    style.align = align.x < 0.25f ? 0 : align.x > 0.75f ? 2 : 1;
    Color outline = text.outline();
    // The outline colour comes without the group's fading, so that is applied here.
    outline.a *= CanvasGroup::effectiveAlpha(text.object());
    style.colour = Painter::toSdl(colour);
    if (outline.a > 0) {
        // Whole division: 40 pixels give an outline of 2, and 12 give 0, raised to 1.
        style.outlinePx = std::max(1, style.px / 16);
        style.outline = Painter::toSdl(outline);
    }
    TextImage img = texts_.get(text.text(), style);
    if (!img) return;

    // The block's top left in the rect's own units (y up), then on the screen.
    Vec2 m = frame.rectMin();
    float bw = img.w / cs, bh = img.h / cs;
    // The slack between rect and block is shared out by the alignment. In a rect 100 high, a block
    // of 20 at 0.5 has its top 60 above the bottom edge. A block larger than the rect has negative
    // slack and spills over by the same rule.
    float left = m.x + (frame.size.x - bw) * align.x;
    float top = m.y + frame.size.y - (frame.size.y - bh) * align.y;
    Vec2 k = screenScale(frame);
    float degrees = frame.screenRect().rotation;
    // Drawn first so that the letters lie on top. Its block starts one outline width further left
    // and up, which is plus in y here.
    if (img.outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(img.outline, nullptr, nullptr, &ow, &oh);
        float o = img.outlinePx / cs;
        Vec2 at = frame.toScreen({left - o, top + o});
        painter_.part(textSprite(img.outline, ow, oh, img.outlinePixels, img.outlinePitch), {0, 0, ow, oh}, at.x, at.y,
                      ow / cs * k.x, oh / cs * k.y, -degrees, {0, 0}, false, false, {1, 1, 1, outline.a});
    }
    // The frame has already turned this corner, so the copy turns about its own top left. The tint
    // is white because the colour went to the cache with the style.
    Vec2 at = frame.toScreen({left, top});
    painter_.part(textSprite(img.texture, img.w, img.h, img.pixels, img.pitch), {0, 0, img.w, img.h}, at.x, at.y, bw * k.x,
                  bh * k.y, -degrees, {0, 0}, false, false, {1, 1, 1, colour.a});
}

}  // namespace sluice
