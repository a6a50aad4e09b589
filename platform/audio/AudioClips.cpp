#include "platform/audio/AudioClips.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace sluice {
namespace {
// The run's clips by full path, so pointing Resources elsewhere gets its own clips. They go with
// the run; their mixer data is the device's and goes back when the device closes.
struct Clips {
    std::map<std::string, std::unique_ptr<AudioClip>> byPath;
};
std::map<std::string, std::unique_ptr<AudioClip>>& cache() { return EngineContext::current().state<Clips>().byPath; }
}  // namespace

AudioClip* AudioClips::get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto inside = Resources::fileIn("sounds", name, ".wav");
    // Kept under the name, so the refusal is logged once.
    auto [it, fresh] = cache().try_emplace(inside ? inside->string() : "\n" + name);
    if (!fresh) return it->second.get();
    if (!inside) {
        Log::write("Audio: sound name \"" + name + "\" " + Resources::outsideText("sounds") + "; refused");
        return nullptr;
    }
    const std::filesystem::path& file = *inside;
    std::optional<float> length = AudioClip::readWavLength(file);
    if (!length) {
        // Not a plain WAV header: the mixer may still read it, and tells the length.
        Mix_Chunk* probe = nullptr;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (std::filesystem::exists(file) && Mix_QuerySpec(&freq, &format, &channels) != 0 &&
            (probe = Mix_LoadWAV(file.string().c_str()))) {
            length = static_cast<float>(probe->alen) / (freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
            Mix_FreeChunk(probe);
        }
    }
    if (!length) {
        Log::write("Audio: no sound " + name + " (" + file.string() + ")");
        return nullptr;
    }
    it->second = std::make_unique<AudioClip>(name, file, *length);
    return it->second.get();
}

float AudioClips::length(const std::string& name) {
    AudioClip* c = get(name);
    return c ? c->length() : 0;
}

void AudioClips::releaseChunks() {
    for (auto& [path, clip] : cache())
        if (clip) clip->releaseChunks();
}

}  // namespace sluice
