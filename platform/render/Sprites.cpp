/*
 * Turns sprite files into textures and keeps them in a list ordered by last use, cut from the old
 * end when its bytes pass a budget. An SVG is rasterised at stepped sizes, a PNG at its own. A
 * request goes through lookup(), which answers from the list, prepares the sprite on the spot, or
 * gives the job to a worker thread; install() then makes the texture. The worker touches plain
 * surfaces only, so its results wait until pump() collects them on the calling thread. With a
 * software renderer, get() and framed() also keep ready-stretched copies for boxes that keep
 * coming back.
 */
#include "platform/render/Sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace sluice {
namespace {
// Empty for a name that leads out of the sprites folder, so nothing outside it is opened.
std::filesystem::path spriteFile(const std::string& name, const char* ext) {
    return Resources::fileIn("sprites", name, ext).value_or(std::filesystem::path());
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The <svg> element's width and height ("120", "120px"), else its viewBox.
Vec2 svgSize(const std::string& text) {
    auto open = text.find("<svg");
    if (open == std::string::npos) return {};
    auto close = text.find('>', open);
    // Cut at the tag's end so that the width of a shape further down is not taken for the
    // picture's.
    std::string head = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto attr = [&](const char* name) -> std::string {
        // The blank required before the name keeps "stroke-width" from matching "width".
        std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
        std::smatch m;
        return std::regex_search(head, m, re) ? m[1].str() : std::string();
    };
    // strtof stops at the first character that is no number, so "120px" reads as 120, and a
    // missing attribute as 0. If either side is not above 0, both are taken from the viewBox.
    float w = std::strtof(attr("width").c_str(), nullptr);
    float h = std::strtof(attr("height").c_str(), nullptr);
    if (w > 0 && h > 0) return {w, h};
    // Four numbers parted by blanks: "0 0 48 24" gives 48 x 24.
    std::istringstream vb(attr("viewBox"));
    float x = 0, y = 0;
    w = h = 0;
    vb >> x >> y >> w >> h;
    return w > 0 && h > 0 ? Vec2{w, h} : Vec2{};
}

// What one look at the file tells. A size of zero stands for a sprite that is missing, refused or
// unreadable; `flat` is filled in for small SVGs of a single colour.
struct SpriteFileInfo {
    Vec2 size;
    bool svg = false;
    std::optional<Color> flat;
};

// Sprites this small and short may be one flat colour; larger ones are pictures.
constexpr float kFlatMaxSide = 64;
// Both limits keep the trial rasterisation in uniformColour() cheap.
constexpr std::size_t kFlatMaxBytes = 2048;

// Rasterises the SVG at its own size and compares every pixel, alpha included, with the first. One
// different pixel, such as a softened edge, means no flat colour; a picture that fails to load has
// none either.
std::optional<Color> uniformColour(const std::string& svgText, Vec2 size) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, static_cast<int>(size.x), static_cast<int>(size.y));
    SDL_RWclose(rw);
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    std::optional<Color> out;
    SDL_LockSurface(s);
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    bool same = true;
    for (int y = 0; y < s->h && same; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && same; ++x) same = row[x] == first;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // ARGB8888 holds alpha in the top byte, while Color::rgb takes it last: 0xE65A96FF becomes
    // rgb(90, 150, 255, 230).
    if (same)
        out = Color::rgb(static_cast<int>((first >> 16) & 0xff), static_cast<int>((first >> 8) & 0xff),
                         static_cast<int>(first & 0xff), static_cast<int>(first >> 24));
    return out;
}

// What is known of each sprite file, by name, for the current resource folder.
const SpriteFileInfo& fileInfo(const std::string& name) {
    // These statics have no lock, so this must stay on one thread; the worker is given the SVG
    // text in its job and does not come here. A returned reference holds until the resource folder
    // changes and the cache is cleared.
    static std::filesystem::path root;
    static std::unordered_map<std::string, SpriteFileInfo> cache;
    if (root != Resources::root()) {
        root = Resources::root();
        cache.clear();
    }
    // Failures are kept as well: a missing file is not looked for again until the folder changes.
    // When a name has both files, the SVG is taken before the PNG.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    SpriteFileInfo info;
    if (name.empty()) {
    } else if (!Resources::fileIn("sprites", name, ".svg")) {
        Log::write("Sprite name \"" + name + "\" " + Resources::outsideText("sprites") + "; refused");
    } else if (auto svg = spriteFile(name, ".svg"); std::filesystem::exists(svg)) {
        std::string text = readFile(svg);
        info.size = svgSize(text);
        info.svg = true;
        if (info.size.x > 0 && info.size.y > 0 && info.size.x <= kFlatMaxSide && info.size.y <= kFlatMaxSide &&
            text.size() <= kFlatMaxBytes)
            info.flat = uniformColour(text, info.size);
    } else if (auto png = spriteFile(name, ".png"); std::filesystem::exists(png)) {
        // The whole PNG is decoded just to learn its size; the pixels are read again when the
        // sprite is first drawn.
        if (SDL_Surface* s = IMG_Load(png.string().c_str())) {
            info.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    return cache.emplace(name, info).first->second;
}
// Textures of at least this many texels keep their runs.
constexpr int kRunsFrom = 256 * 256;
constexpr int kRunTile = 32;

// The texture in tiles of kRunTile px, each empty, solid or mixed; side by side tiles of one
// kind join. Empty ones are left out.
std::vector<SpriteRun> runsOf(const SDL_Surface& s) {
    std::vector<SpriteRun> runs;
    for (int ty = 0; ty < s.h; ty += kRunTile) {
        // Tiles at the right and bottom edges are cut to what is left: a width of 100 gives 32,
        // 32, 32 and 4.
        int th = std::min(kRunTile, s.h - ty);
        // The run that the next tile may join. It starts empty for each row of tiles, so runs do
        // not span rows.
        SpriteRun* open = nullptr;
        for (int tx = 0; tx < s.w; tx += kRunTile) {
            int tw = std::min(kRunTile, s.w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + th; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
                for (int x = tx; x < tx + tw; ++x) {
                    Uint32 a = row[x] >> 24;
                    // `any` becomes true at a pixel that is not fully see-through; `all` stays
                    // true while each pixel is fully solid.
                    any |= a != 0;
                    all &= a == 0xff;
                }
            }
            // A gap closes the open run, or the next tile would be joined across it.
            if (!any) {
                open = nullptr;
                continue;
            }
            // Tiles solid, solid, mixed, empty become two runs: a solid one 64 px wide and a mixed
            // one of 32 px.
            if (open && open->opaque == all) {
                open->rect.w += tw;
                continue;
            }
            // Adding may move the vector's contents, so `open` is taken anew from the back
            // straight afterwards.
            runs.push_back({{tx, ty, tw, th}, all});
            open = &runs.back();
        }
    }
    return runs;
}
}  // namespace

Vec2 Sprites::naturalSize(const std::string& name) { return fileInfo(name).size; }

std::optional<Color> Sprites::flatColour(const std::string& name) { return fileInfo(name).flat; }

bool Sprites::exists(const std::string& name) {
    Vec2 s = naturalSize(name);
    return s.x > 0 && s.y > 0;
}

// Rounds a size up to a coarser grid the larger it is, so that a sprite growing slowly is not
// rasterised for every pixel: 50 gives 64, 65 gives 96, 600 gives 640 and 1100 gives 1152. The
// small amount taken off first keeps 64.0005 at 64. The result lies between 16 and 4096.
int Sprites::sizeStep(float px) {
    int n = std::max(1, static_cast<int>(std::ceil(px - 1e-3f)));
    int step = n <= 64 ? 16 : n <= 512 ? 32 : n <= 1024 ? 64 : 128;
    return std::min(4096, (n + step - 1) / step * step);
}

// A sprite on its way from file to texture. The surface is a bare pointer with no destructor
// behind it: install() frees it, or the worker's destructor if it was never collected.
struct Sprites::Prepared {
    std::string key, name;
    int step = 0;
    SDL_Surface* surface = nullptr;  // ARGB8888, or null when it could not be made
    std::vector<SpriteRun> runs;
    bool opaque = false;
};

namespace {
// Rasterises an SVG to fit w x h (keeping its shape; 0 for either: from the other), or loads the
// PNG when `svg` is null, in the screen's own pixel format so that software drawing copies
// straight across. Touches nothing shared: the worker thread runs it.
void prepare(Sprites::Prepared& p, const std::string* svg, int w, int h) {
    SDL_Surface* raw = nullptr;
    if (svg) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        raw = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        raw = IMG_Load(spriteFile(p.name, ".png").string().c_str());
    }
    p.surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    // A null surface is how failure travels on; install() logs it.
    if (!p.surface) return;
    SDL_LockSurface(p.surface);
    p.runs = runsOf(*p.surface);
    SDL_UnlockSurface(p.surface);
    // The solid runs fill the whole area exactly when no tile is empty or mixed, so their sum
    // tells whether the sprite is opaque.
    long solid = 0;
    for (const SpriteRun& r : p.runs) solid += r.opaque ? static_cast<long>(r.rect.w) * r.rect.h : 0;
    p.opaque = solid == static_cast<long>(p.surface->w) * p.surface->h;
    // Dropped only after `opaque` has been worked out from them. A 256 x 256 sprite keeps its
    // runs, one of 200 x 300 (60000 texels) does not.
    if (p.surface->w * p.surface->h < kRunsFrom) p.runs.clear();
}
}  // namespace

// One thread that rasterises, first asked first made.
class Sprites::Worker {
public:
    // The SVG text is a copy, so the worker does not read the text cache while the other thread
    // changes it.
    struct Job {
        Prepared out;
        std::string svg;
        int w, h;
    };
    Worker() : thread_([this] { run(); }) {}
    // The job in hand is finished and those still queued are dropped, as run() looks at stop_
    // between jobs. After the join no other thread uses done_, so it is emptied without the lock.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
        for (Prepared& p : done_)
            if (p.surface) SDL_FreeSurface(p.surface);
    }
    void push(Job job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_all();
    }
    // Hands over everything finished so far and leaves an empty list; the caller then owns the
    // surfaces.
    std::vector<Prepared> take() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(done_, {});
    }
    // An empty queue is not enough: the job being rasterised has already left it, and working_
    // stands for that one.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [&] { return jobs_.empty() && !working_; });
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            working_ = true;
            // The lock is let go for the slow part, so push() and take() do not wait for a
            // rasterisation.
            lock.unlock();
            prepare(job.out, &job.svg, job.w, job.h);
            lock.lock();
            working_ = false;
            // Stored under the same lock that clears working_, so whoever wakes from waitIdle()
            // finds the last result in take().
            done_.push_back(std::move(job.out));
            if (jobs_.empty()) idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<Job> jobs_;
    std::vector<Prepared> done_;
    bool stop_ = false, working_ = false;
    // Declared last: the thread starts at once and uses the mutex, the conditions and the queues
    // above, which must exist by then.
    std::thread thread_;
};

Sprites::Sprites(SDL_Renderer* renderer) : renderer_(renderer), served_(lru_.end()) {
    SDL_RendererInfo info{};
    // Decides whether textures are made with pixels that can be read back, on which the fitted and
    // framed copies depend.
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Sprites::~Sprites() {
    worker_.reset();
    clear();
}

// Jobs already with the worker are left alone; their sprites still come in at a later pump().
// lru_.end() serves as "no entry served".
void Sprites::clear() {
    for (auto& e : lru_) release(e);
    lru_.clear();
    entries_.clear();
    served_ = lru_.end();
}

// Frees an entry's textures and takes off bytes_ just what was added for them. Removing the entry
// from lru_ and entries_ is left to the caller.
void Sprites::release(Entry& e) {
    bytes_ -= static_cast<std::size_t>(e.w) * e.h * 4 + static_cast<std::size_t>(e.fittedW) * e.fittedH * 4;
    SDL_DestroyTexture(e.texture);
    if (e.fitted) SDL_DestroyTexture(e.fitted);
    for (auto& f : e.framed)
        if (f.texture) {
            // The first two numbers of a framed key are the box's width and height.
            bytes_ -= static_cast<std::size_t>(f.key[0]) * f.key[1] * 4;
            SDL_DestroyTexture(f.texture);
        }
    // The entry is about to be erased, and served_ would be left pointing at it.
    if (served_ != lru_.end() && &*served_ == &e) served_ = lru_.end();
}

void Sprites::setAsync(bool on) {
    if (on == async()) return;
    if (on) {
        worker_ = std::make_unique<Worker>();
    } else {
        // Brings in all queued and running work first, so that switching the worker off loses no
        // sprite already asked for.
        finish();
        worker_.reset();
    }
}

void Sprites::pump() {
    if (!worker_) return;
    for (Prepared& p : worker_->take()) {
        // Taken off before installing, so that the same step can be asked of the worker again
        // later, for instance at its full size.
        inFlight_.erase(p.key);
        install(std::move(p));
    }
    // Reading a sprite's file the first time takes a while: a few milliseconds of it a frame.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    while (!warmQueue_.empty() && std::chrono::steady_clock::now() < until) {
        Warm w = std::move(warmQueue_.front());
        warmQueue_.pop_front();
        lookup(w.name, w.w, w.h, true);
    }
}

void Sprites::finish() {
    if (!worker_) return;
    // The warm queue goes first and without a time limit, as its lookups are what give the worker
    // its jobs; waiting before that would miss them.
    while (!warmQueue_.empty()) {
        Warm w = std::move(warmQueue_.front());
        warmQueue_.pop_front();
        lookup(w.name, w.w, w.h, true);
    }
    worker_->waitIdle();
    pump();
}

const std::string& Sprites::svgText(const std::string& name) {
    auto path = spriteFile(name, ".svg");
    // Keyed by the full path and not the name, so a sprite of the same name in another resource
    // folder gets its own text.
    auto [it, fresh] = svgText_.try_emplace(path.string());
    if (fresh) it->second = readFile(path);
    return it->second;
}

// Marks the entry as the newest and remembers it for get() and framed(). Splicing moves the list
// node without making iterators in entries_ invalid. The image points into the entry (runs,
// pixels), so it must be used before a later call can release or refit that entry.
SpriteImage Sprites::image(Lru::iterator it) {
    lru_.splice(lru_.begin(), lru_, it);
    served_ = it;
    const Entry& e = *it;
    SpriteImage out{e.texture, e.w, e.h, e.opaque, e.runs.empty() ? nullptr : &e.runs};
    out.fitted = e.fitted;
    out.fittedW = e.fittedW;
    out.fittedH = e.fittedH;
    out.pixels = e.pixels;
    out.pitch = e.pitch;
    out.fittedPixels = e.fittedPixels;
    out.fittedPitch = e.fittedPitch;
    out.fittedRuns = e.fittedRuns.empty() ? nullptr : &e.fittedRuns;
    out.fittedOpaque = e.fittedOpaque;
    return out;
}

SDL_Texture* Sprites::texture(SDL_Surface* s, const Uint8** pixels, int* pitch) {
    *pixels = nullptr;
    *pitch = 0;
    if (!software_) return SDL_CreateTextureFromSurface(renderer_, s);
    // A streaming texture of the software renderer is a surface of its own, whose pixels stay
    // where locking it shows them for as long as the texture lives.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (!tex) return nullptr;
    void* at = nullptr;
    int rowBytes = 0;
    // If locking fails the sprite still gets an ordinary texture, but `pixels` stays null and no
    // fitted or framed copy is made from it.
    if (SDL_LockTexture(tex, nullptr, &at, &rowBytes) != 0) {
        SDL_DestroyTexture(tex);
        return SDL_CreateTextureFromSurface(renderer_, s);
    }
    // Copied row by row, since the surface and the texture may pad their rows differently.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(at) + static_cast<std::ptrdiff_t>(y) * rowBytes,
                    static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockTexture(tex);
    *pixels = static_cast<const Uint8*>(at);
    *pitch = rowBytes;
    return tex;
}

namespace {
// Boxes at least this large are worth a copy of their own; asked for this many times in a row
// at one size, a box is taken to stay (an animated one changes every frame).
constexpr int kFitFrom = 96 * 96;
constexpr int kFitAfter = 3;
// Boxes of nine patches this large are put together, a few sizes a sprite.
constexpr int kFramedFrom = 64 * 64;
constexpr std::size_t kFramedPerSprite = 4;
}  // namespace

SpriteImage Sprites::get(const std::string& name, float w, float h, bool upright) {
    // Reset first, so that after lookup() it shows whether an entry answered; a missing or pending
    // sprite leaves it at the end.
    served_ = lru_.end();
    SpriteImage img = lookup(name, w, h, false);
    if (!upright || !software_ || !img || served_ == lru_.end()) return img;
    // The whole pixels the renderer draws such a box on.
    Entry& e = *served_;
    const int bw = static_cast<int>(w), bh = static_cast<int>(h);
    // No copy for a box within one pixel of the texture's size, for one under 96 x 96 texels in
    // area, or for one beyond 4096 on a side.
    if ((std::abs(bw - e.w) <= 1 && std::abs(bh - e.h) <= 1) || bw * bh < kFitFrom || bw > 4096 || bh > 4096) return img;
    if (e.fitted && e.fittedW == bw && e.fittedH == bh) return img;
    // The third ask in a row makes the copy: the first sets the count to 1, the second makes it 2,
    // the third reaches kFitAfter. A different size starts again at 1.
    if (e.askedW == bw && e.askedH == bh) {
        if (++e.asked < kFitAfter) return img;
    } else {
        e.askedW = bw;
        e.askedH = bh;
        e.asked = 1;
        return img;
    }
    // lookup() has moved this entry to the front, so the trim() inside fit() cannot drop it. The
    // image is built again afterwards to carry the new copy.
    fit(e, bw, bh);
    return image(served_);
}

// Puts the nine patches of a box together into one texture once the same layout has been asked for
// three times, not necessarily in a row. Until then, and whenever it cannot be done, the result is
// an empty image.
SpriteImage Sprites::framed(const std::string& name, float w, float h, const Patches& patches) {
    if (!software_ || patches.w <= 0 || patches.h <= 0 || patches.w * patches.h < kFramedFrom || patches.w > 4096 ||
        patches.h > 4096)
        return {};
    served_ = lru_.end();
    SpriteImage img = lookup(name, w, h, false);
    if (!img || served_ == lru_.end() || !served_->pixels) return {};
    Entry& e = *served_;
    // The box size and then 9 patches x 2 rectangles x 4 numbers: 2 + 72 = 74. The target
    // rectangle of patch 1 starts at 2 + 8 + 4 = 14. Since the whole layout is compared, a changed
    // border counts as another box.
    std::array<int, 74> key{};
    key[0] = patches.w;
    key[1] = patches.h;
    for (int i = 0; i < 9; ++i) {
        const SDL_Rect* r[2] = {&patches.src[i], &patches.dst[i]};
        for (int k = 0; k < 2; ++k) {
            int* at = &key[2 + i * 8 + k * 4];
            at[0] = r[k]->x;
            at[1] = r[k]->y;
            at[2] = r[k]->w;
            at[3] = r[k]->h;
        }
    }
    // Serves as a clock: the box with the lowest `used` is the one asked for longest ago.
    ++framedAsks_;
    auto it = std::find_if(e.framed.begin(), e.framed.end(), [&](const Entry::Framed& f) { return f.key == key; });
    if (it == e.framed.end()) {
        // A few boxes a sprite; a new one takes the place of the one asked for longest ago.
        if (e.framed.size() < kFramedPerSprite) {
            it = e.framed.emplace(e.framed.end());
        } else {
            it = std::min_element(e.framed.begin(), e.framed.end(),
                                  [](const Entry::Framed& a, const Entry::Framed& b) { return a.used < b.used; });
            if (it->texture) {
                bytes_ -= static_cast<std::size_t>(it->key[0]) * it->key[1] * 4;
                SDL_DestroyTexture(it->texture);
            }
            *it = Entry::Framed{};
        }
        it->key = key;
    }
    it->used = framedAsks_;
    // The count rises only while there is no texture yet, as the first test ends the condition
    // otherwise.
    if (!it->texture && ++it->asked >= kFitAfter) {
        // Wraps the texture's own pixels without copying them, so this surface has to be freed
        // while the entry's texture still lives. It is only read from, whatever the cast suggests.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint8*>(e.pixels), e.w, e.h, 32, e.pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, patches.w, patches.h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool made = from && to;
        if (made) {
            // Each patch as the renderer draws it: copied at its own size, else stretched.
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
            // With blending off, the blits carry the alpha over as it is instead of mixing the
            // patch into the empty target. The first one that fails ends the loop, and no texture
            // is made.
            for (int i = 0; i < 9 && made; ++i) {
                SDL_Rect src = patches.src[i], dst = patches.dst[i];
                if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
                made = (src.w == dst.w && src.h == dst.h ? SDL_BlitSurface(from, &src, to, &dst) : SDL_SoftStretchLinear(from, &src, to, &dst)) == 0;
            }
        }
        if (made) {
            it->texture = texture(to, &it->pixels, &it->pitch);
            if (it->texture) {
                SDL_SetTextureBlendMode(it->texture, SDL_BLENDMODE_BLEND);
                it->runs = runsOf(*to);
                long solid = 0;
                for (const SpriteRun& r : it->runs) solid += r.opaque ? static_cast<long>(r.rect.w) * r.rect.h : 0;
                it->opaque = solid == static_cast<long>(patches.w) * patches.h;
                bytes_ += static_cast<std::size_t>(patches.w) * patches.h * 4;
            }
        }
        if (from) SDL_FreeSurface(from);
        if (to) SDL_FreeSurface(to);
        // The count would have to climb back from there to kFitAfter before another try, so a
        // failing box does not cost a stretch every frame.
        if (!it->texture) it->asked = -1000000;  // not again
        trim();
    }
    if (!it->texture) return {};
    // The runs are handed out at every size here, without the limit that prepare() and fit()
    // apply.
    SpriteImage out{it->texture, patches.w, patches.h, it->opaque, &it->runs};
    out.pixels = it->pixels;
    out.pitch = it->pitch;
    return out;
}

// Builds the stretched copy completely before touching the entry, so a failure on the way leaves
// an earlier copy in use.
void Sprites::fit(Entry& e, int w, int h) {
    if (!e.pixels) return;
    // Stretched as the renderer stretches a texture into a box before blending it.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint8*>(e.pixels), e.w, e.h, 32, e.pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = nullptr;
    const Uint8* pixels = nullptr;
    int pitch = 0;
    std::vector<SpriteRun> runs;
    if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
        tex = texture(to, &pixels, &pitch);
        runs = runsOf(*to);
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // An entry holds one fitted copy, so the old one and its bytes go before the new one is
    // entered.
    if (e.fitted) {
        bytes_ -= static_cast<std::size_t>(e.fittedW) * e.fittedH * 4;
        SDL_DestroyTexture(e.fitted);
    }
    e.fitted = tex;
    e.fittedW = w;
    e.fittedH = h;
    e.fittedPixels = pixels;
    e.fittedPitch = pitch;
    long solid = 0;
    for (const SpriteRun& r : runs) solid += r.opaque ? static_cast<long>(r.rect.w) * r.rect.h : 0;
    e.fittedOpaque = solid == static_cast<long>(w) * h;
    if (w * h < kRunsFrom) runs.clear();
    e.fittedRuns = std::move(runs);
    e.asked = 0;
    bytes_ += static_cast<std::size_t>(w) * h * 4;
    trim();
}

void Sprites::warm(const std::string& name, float w, float h) {
    // Does nothing without a worker. The same sprite may be queued more than once; lookup() sorts
    // out what is already made or under way.
    if (async() && !name.empty()) warmQueue_.push_back({name, w, h});
}

// With `warmOnly` the result is empty and the order of last use stays as it is for an SVG; the
// point is then just to get the sprite under way.
SpriteImage Sprites::lookup(const std::string& name, float w, float h, bool warmOnly) {
    const SpriteFileInfo& info = fileInfo(name);
    Vec2 nat = info.size;
    if (warmOnly && info.flat) return {};
    if (nat.x <= 0 || nat.y <= 0) {
        // The insert succeeds once a name, so a missing sprite is logged the first time and not
        // every frame.
        if (!warmOnly && missingLogged_.insert(name).second)
            Log::write("Sprite missing: " + (name.empty() ? std::string("(none)") : name));
        return {};
    }
    // A PNG has one size and is stored under its bare name. It is loaded right here, even when a
    // worker exists.
    if (!info.svg) {
        if (auto it = entries_.find(name); it != entries_.end()) return image(it->second);
        Prepared p{name, name, 0, nullptr, {}, false};
        prepare(p, nullptr, 0, 0);
        return install(std::move(p));
    }
    // The pixels needed to fill the box while keeping the sprite's shape, and their step.
    float scale = std::max(std::fabs(w) / nat.x, std::fabs(h) / nat.y);
    // The larger of the two ratios makes the picture cover the box: 100 x 50 into 120 x 90 has
    // scale 1.8 and needs 180 x 90. The longer side, 180, then falls in step 192. The 0.01 taken
    // off keeps rounding errors from adding a pixel.
    int ew = std::max(1, static_cast<int>(std::ceil(nat.x * scale - 0.01f)));
    int eh = std::max(1, static_cast<int>(std::ceil(nat.y * scale - 0.01f)));
    const bool wide = nat.x >= nat.y;
    const int want = wide ? ew : eh;
    const int step = sizeStep(static_cast<float>(want));
    const std::string key = name + '#' + std::to_string(step);
    auto have = entries_.find(key);
    // Made at a smaller size of the step: this one is remade at the step's full size.
    int made = want;
    // The first rasterisation of a step has just the size wanted, say 180 in step 192. A later
    // wish for 190 finds it too small, and it is made again at 192, which then serves the rest of
    // the step.
    if (have != entries_.end()) {
        const Entry& e = *have->second;
        if ((wide ? e.w : e.h) >= want) return warmOnly ? SpriteImage{} : image(have->second);
        made = step;
    }
    // At the full step only the longer side is given; the 0 lets the other follow from the
    // picture's shape.
    int rw = wide ? made : 0, rh = wide ? 0 : made;
    if (made == want) {
        rw = ew;
        rh = eh;
    }
    if (!worker_) {
        Prepared p{key, name, step, nullptr, {}, false};
        prepare(p, &svgText(name), rw, rh);
        rasterisations_++;
        return install(std::move(p));
    }
    // The insert fails while a job for this step is still with the worker, so asking every frame
    // does not pile up jobs.
    if (inFlight_.insert(key).second) {
        rasterisations_++;
        worker_->push({Prepared{key, name, step, nullptr, {}, false}, svgText(name), rw, rh});
    }
    if (warmOnly) return {};
    // Meanwhile: this step as it is, else the nearest larger step, else the nearest smaller one.
    if (have != entries_.end()) return image(have->second);
    Lru::iterator best = lru_.end();
    int bestStep = 0;
    for (auto it = lru_.begin(); it != lru_.end(); ++it) {
        if (it->name != name) continue;
        // With 96, 160, 256 and 512 at hand and 192 wanted, 256 is chosen: shrinking a larger
        // picture looks better than stretching a smaller one. With only 96 and 160 it would be
        // 160.
        bool better = best == lru_.end() || (it->step > step && (bestStep < step || it->step < bestStep)) ||
                      (it->step < step && bestStep < step && it->step > bestStep);
        if (better) {
            best = it;
            bestStep = it->step;
        }
    }
    if (best != lru_.end()) return image(best);
    // Empty like the image of a missing sprite, but the flag tells the caller that this one is on
    // its way.
    SpriteImage none;
    none.pending = true;
    return none;
}

// Takes over the surface and frees it on both ways out. It makes textures, so it belongs on the
// thread that draws.
SpriteImage Sprites::install(Prepared&& p) {
    const Uint8* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* tex = p.surface ? texture(p.surface, &pixels, &pitch) : nullptr;
    if (!tex) {
        if (missingLogged_.insert(p.name).second) Log::write("Sprite could not be loaded: " + p.name + " (" + SDL_GetError() + ")");
        if (p.surface) SDL_FreeSurface(p.surface);
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (auto old = entries_.find(p.key); old != entries_.end()) {
        // The step made anew at its full size: the smaller texture goes.
        release(*old->second);
        // After release(), which still needs the entry. Its fitted and framed copies have gone
        // with it and are made again once asked for often enough.
        lru_.erase(old->second);
        entries_.erase(old);
    }
    Entry e;
    e.key = p.key;
    e.name = p.name;
    e.step = p.step;
    e.texture = tex;
    e.w = p.surface->w;
    e.h = p.surface->h;
    e.opaque = p.opaque;
    e.runs = std::move(p.runs);
    e.pixels = pixels;
    e.pitch = pitch;
    // Freed only now, as the size was still read from it above.
    SDL_FreeSurface(p.surface);
    lru_.push_front(std::move(e));
    entries_[p.key] = lru_.begin();
    const Entry& made = lru_.front();
    bytes_ += static_cast<std::size_t>(made.w) * made.h * 4;
    // The new entry is at the front, and trim() takes from the back and leaves one, so it is still
    // there for the line below.
    trim();
    return image(lru_.begin());
}

void Sprites::trim() {
    // The newest texture always stays, even when it alone is over the budget.
    while (bytes_ > budget_ && lru_.size() > 1) {
        Entry& old = lru_.back();
        // Lowers bytes_, which is what brings the loop to its end.
        release(old);
        // Must come before pop_back(), since `old` refers to the very entry that is removed there.
        entries_.erase(old.key);
        lru_.pop_back();
    }
}

}  // namespace sluice
