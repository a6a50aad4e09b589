#include "platform/render/Sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace sluice {
namespace {
std::filesystem::path spriteFile(const std::string& name, const char* ext) {
    return Resources::root() / "sprites" / (name + ext);
}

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
    std::string head = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto attr = [&](const char* name) -> std::string {
        std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
        std::smatch m;
        return std::regex_search(head, m, re) ? m[1].str() : std::string();
    };
    float w = std::strtof(attr("width").c_str(), nullptr);
    float h = std::strtof(attr("height").c_str(), nullptr);
    if (w > 0 && h > 0) return {w, h};
    std::istringstream vb(attr("viewBox"));
    float x = 0, y = 0;
    w = h = 0;
    vb >> x >> y >> w >> h;
    return w > 0 && h > 0 ? Vec2{w, h} : Vec2{};
}

struct SpriteFileInfo {
    Vec2 size;
    bool svg = false;
    std::optional<Color> flat;
};

// Sprites this small and short may be one flat colour; larger ones are pictures.
constexpr float kFlatMaxSide = 64;
constexpr std::size_t kFlatMaxBytes = 2048;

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
    if (same)
        out = Color::rgb(static_cast<int>((first >> 16) & 0xff), static_cast<int>((first >> 8) & 0xff),
                         static_cast<int>(first & 0xff), static_cast<int>(first >> 24));
    return out;
}

// What is known of each sprite file, by name, for the current resource folder.
const SpriteFileInfo& fileInfo(const std::string& name) {
    static std::filesystem::path root;
    static std::unordered_map<std::string, SpriteFileInfo> cache;
    if (root != Resources::root()) {
        root = Resources::root();
        cache.clear();
    }
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    SpriteFileInfo info;
    if (name.empty()) {
    } else if (auto svg = spriteFile(name, ".svg"); std::filesystem::exists(svg)) {
        std::string text = readFile(svg);
        info.size = svgSize(text);
        info.svg = true;
        if (info.size.x > 0 && info.size.y > 0 && info.size.x <= kFlatMaxSide && info.size.y <= kFlatMaxSide &&
            text.size() <= kFlatMaxBytes)
            info.flat = uniformColour(text, info.size);
    } else if (auto png = spriteFile(name, ".png"); std::filesystem::exists(png)) {
        if (SDL_Surface* s = IMG_Load(png.string().c_str())) {
            info.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    return cache.emplace(name, info).first->second;
}
// Textures of at least this many texels keep their runs.
constexpr int kRunsFrom = 256 * 256;
constexpr int kRunTile = 64;

// The texture in tiles of kRunTile px, each empty, solid or mixed; side by side tiles of one
// kind join. Empty ones are left out.
std::vector<SpriteRun> runsOf(const SDL_Surface& s) {
    std::vector<SpriteRun> runs;
    for (int ty = 0; ty < s.h; ty += kRunTile) {
        int th = std::min(kRunTile, s.h - ty);
        SpriteRun* open = nullptr;
        for (int tx = 0; tx < s.w; tx += kRunTile) {
            int tw = std::min(kRunTile, s.w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + th; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
                for (int x = tx; x < tx + tw; ++x) {
                    Uint32 a = row[x] >> 24;
                    any |= a != 0;
                    all &= a == 0xff;
                }
            }
            if (!any) {
                open = nullptr;
                continue;
            }
            if (open && open->opaque == all) {
                open->rect.w += tw;
                continue;
            }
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

int Sprites::sizeStep(float px) {
    int n = std::max(1, static_cast<int>(std::ceil(px - 1e-3f)));
    int step = n <= 64 ? 16 : n <= 512 ? 32 : n <= 1024 ? 64 : 128;
    return std::min(4096, (n + step - 1) / step * step);
}

Sprites::Sprites(SDL_Renderer* renderer) : renderer_(renderer) {}

Sprites::~Sprites() { clear(); }

void Sprites::clear() {
    for (auto& e : lru_) SDL_DestroyTexture(e.texture);
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

SpriteImage Sprites::get(const std::string& name, float w, float h) {
    const SpriteFileInfo& info = fileInfo(name);
    Vec2 nat = info.size;
    if (nat.x <= 0 || nat.y <= 0) {
        if (missingLogged_.insert(name).second) Log::write("Sprite missing: " + (name.empty() ? std::string("(none)") : name));
        return {};
    }
    auto found = [&](const std::string& key) -> std::optional<SpriteImage> {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        lru_.splice(lru_.begin(), lru_, it->second);
        const Entry& e = *it->second;
        return SpriteImage{e.texture, e.w, e.h, e.opaque, e.runs.empty() ? nullptr : &e.runs};
    };
    if (!info.svg) {
        if (auto img = found(name)) return *img;
        return load(name, name, 0, 0);
    }
    // The pixels needed to fill the box while keeping the sprite's shape.
    float scale = std::max(std::fabs(w) / nat.x, std::fabs(h) / nat.y);
    int ew = std::max(1, static_cast<int>(std::ceil(nat.x * scale - 0.01f)));
    int eh = std::max(1, static_cast<int>(std::ceil(nat.y * scale - 0.01f)));
    std::string exact = name + '@' + std::to_string(ew) + 'x' + std::to_string(eh);
    if (auto img = found(exact)) return *img;
    if (ew <= 4096 && eh <= 4096) {
        // The second request at one size makes a texture of that size.
        if (sightings_.size() > 4096) sightings_.clear();
        if (++sightings_[exact] >= 2) {
            sightings_.erase(exact);
            return load(name, exact, ew, eh);
        }
    }
    int step = sizeStep(scale * std::max(nat.x, nat.y));
    std::string key = name + '#' + std::to_string(step);
    if (auto img = found(key)) return *img;
    return nat.x >= nat.y ? load(name, key, step, 0) : load(name, key, 0, step);
}

SpriteImage Sprites::load(const std::string& name, const std::string& key, int w, int h) {
    SDL_Surface* raw = nullptr;
    if (w > 0 || h > 0) {
        auto path = spriteFile(name, ".svg");
        auto [it, fresh] = svgText_.try_emplace(path.string());
        if (fresh) it->second = readFile(path);
        SDL_RWops* rw = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
        raw = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        raw = IMG_Load(spriteFile(name, ".png").string().c_str());
    }
    // The screen's own pixel format, so that software drawing copies straight across.
    SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!tex) {
        if (missingLogged_.insert(name).second) Log::write("Sprite could not be loaded: " + name + " (" + SDL_GetError() + ")");
        if (surface) SDL_FreeSurface(surface);
        return {};
    }
    SDL_LockSurface(surface);
    Entry e{key, tex, surface->w, surface->h, false, runsOf(*surface)};
    SDL_UnlockSurface(surface);
    long solid = 0;
    for (const SpriteRun& r : e.runs) solid += r.opaque ? static_cast<long>(r.rect.w) * r.rect.h : 0;
    e.opaque = solid == static_cast<long>(e.w) * e.h;
    if (surface->w * surface->h < kRunsFrom) e.runs.clear();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_FreeSurface(surface);
    lru_.push_front(std::move(e));
    entries_[key] = lru_.begin();
    const Entry& made = lru_.front();
    bytes_ += static_cast<std::size_t>(made.w) * made.h * 4;
    SpriteImage out{made.texture, made.w, made.h, made.opaque, made.runs.empty() ? nullptr : &made.runs};
    trim();
    return out;
}

void Sprites::trim() {
    // The newest texture always stays, even when it alone is over the budget.
    while (bytes_ > budget_ && lru_.size() > 1) {
        Entry& old = lru_.back();
        bytes_ -= static_cast<std::size_t>(old.w) * old.h * 4;
        SDL_DestroyTexture(old.texture);
        entries_.erase(old.key);
        lru_.pop_back();
    }
}

}  // namespace sluice
