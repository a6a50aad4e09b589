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
// Empty for a name that leads out of the sprites folder, so nothing outside it is opened.
std::filesystem::path spriteFile(const std::string& name, const char* ext) {
    return Resources::fileIn("sprites", name, ext).value_or(std::filesystem::path());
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
};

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
    } else if (!Resources::fileIn("sprites", name, ".svg")) {
        Log::write("Sprite name \"" + name + "\" " + Resources::outsideText("sprites") + "; refused");
    } else if (auto svg = spriteFile(name, ".svg"); std::filesystem::exists(svg)) {
        info.size = svgSize(readFile(svg));
        info.svg = true;
    } else if (auto png = spriteFile(name, ".png"); std::filesystem::exists(png)) {
        if (SDL_Surface* s = IMG_Load(png.string().c_str())) {
            info.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    return cache.emplace(name, info).first->second;
}
}  // namespace

Vec2 Sprites::naturalSize(const std::string& name) { return fileInfo(name).size; }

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
        return SpriteImage{e.texture, e.w, e.h, e.opaque};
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
    bool opaque = true;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Entry e{key, tex, surface->w, surface->h, opaque};
    SDL_FreeSurface(surface);
    lru_.push_front(e);
    entries_[key] = lru_.begin();
    bytes_ += static_cast<std::size_t>(e.w) * e.h * 4;
    trim();
    return {e.texture, e.w, e.h, e.opaque};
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
