/*
 * Loads a sound file into mixer chunks on demand, makes pitch-shifted copies of it, and reads a
 * WAV file's length without needing an audio device. The base chunk is loaded once, and each other
 * pitch is resampled from it and kept under its rounded pitch. Chunks hold samples in the open
 * device's format, so releaseChunks() has to run before that device closes.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/engine/Log.h"

namespace sluice {
namespace {

// Assembles the bytes by hand, so neither host byte order nor alignment matters: 44 AC 00 00 gives
// 44100. The top byte is cast first because shifting it as a signed int could overflow.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Clamps before rounding: 1.004 becomes 100, 1.25 becomes 125 and 9 becomes 400.
int pitchKey(float pitch) { return static_cast<int>(std::lround(AudioClip::clampPitch(pitch) * 100)); }

// A copy of `src` (16-bit samples, `channels` interleaved) played `pitch` times as fast:
// linear interpolation, so the length is the original's divided by the pitch.
Mix_Chunk* resample(const Mix_Chunk& src, int channels, float pitch) {
    const auto* in = reinterpret_cast<const Sint16*>(src.abuf);
    std::size_t frames = src.alen / (sizeof(Sint16) * channels);
    if (frames == 0) return nullptr;
    // At least one frame is kept, so a very short sound at high pitch does not become an empty
    // chunk.
    auto outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(frames / pitch)));
    std::size_t bytes = outFrames * channels * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        // SDL_free accepts null, so this also works when only one allocation failed.
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (std::size_t j = 0; j < outFrames; ++j) {
        // Position in the source: at pitch 0.5, output frame 3 falls at 1.5, halfway between
        // frames 1 and 2. Past the last frame i1 stays on it, so nothing beyond the buffer is
        // read.
        double at = j * static_cast<double>(pitch);
        std::size_t i0 = std::min(static_cast<std::size_t>(at), frames - 1);
        std::size_t i1 = std::min(i0 + 1, frames - 1);
        double f = at - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            double v = in[i0 * channels + c] * (1 - f) + in[i1 * channels + c] * f;
            out[j * channels + c] = static_cast<Sint16>(std::clamp(std::lround(v), -32768L, 32767L));
        }
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees both with SDL_free
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, float lengthSeconds)
    : name_(std::move(name)), file_(std::move(file)), length_(lengthSeconds) {}

AudioClip::~AudioClip() { releaseChunks(); }

float AudioClip::clampPitch(float pitch) { return std::clamp(pitch, 0.1f, 4.0f); }

void AudioClip::releaseChunks() {
    for (auto& [key, c] : pitched_) Mix_FreeChunk(c);
    pitched_.clear();
    if (base_) Mix_FreeChunk(base_);
    base_ = nullptr;
    // Gives a file that failed to load another try at the next chunk().
    loadFailed_ = false;
}

Mix_Chunk* AudioClip::chunk(float pitch) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Comes before the load, so a call without a device does not mark the file as failed.
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) return nullptr;  // no device
    if (!base_ && !loadFailed_) {
        base_ = Mix_LoadWAV(file_.string().c_str());
        if (!base_) {
            loadFailed_ = true;
            Log::write("Audio: cannot load " + file_.string() + ": " + Mix_GetError());
        }
    }
    if (!base_) return nullptr;
    int key = pitchKey(pitch);
    if (key == 100) return base_;
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    if (format != AUDIO_S16SYS || channels < 1) return base_;  // Mix_OpenAudio asks for 16-bit; never seen otherwise
    // Uses the rounded pitch, not the one asked for, so the copy is the same whichever pitch of
    // that key came first.
    Mix_Chunk* c = resample(*base_, channels, key / 100.0f);
    // The fallback is not stored, so the next call tries to resample again.
    if (!c) return base_;
    pitched_[key] = c;
    return c;
}

// Walks the RIFF chunks until "data" and divides its size by the frame size and rate. "fmt " must
// come before "data".
std::optional<float> AudioClip::readWavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t rate = 0, blockAlign = 0;
    bool haveFormat = false;
    for (;;) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return std::nullopt;
        std::uint32_t size = le32(ch + 4);
        auto bodyAt = static_cast<std::uint64_t>(in.tellg());
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return std::nullopt;
            std::uint16_t tag = le16(f), channels = le16(f + 2), bits = le16(f + 14);
            if (tag != 1 && tag != 3 && tag != 0xFFFE) return std::nullopt;  // compressed: not ours
            rate = le32(f + 4);
            blockAlign = le16(f + 12);
            // Rebuilds a missing frame size from whole bytes per sample: 2 channels of 16 bits
            // give 2 * (23 / 8) = 4.
            if (blockAlign == 0) blockAlign = channels * ((bits + 7) / 8);
            haveFormat = rate > 0 && blockAlign > 0;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            // Writers that never came back to fill in the size leave it too big: trust the file.
            std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - bodyAt);
            // For example 176400 bytes / 4 / 44100 = 1 second. The integer division drops an
            // incomplete last frame.
            return static_cast<float>(static_cast<double>(bytes / blockAlign) / rate);
        }
        // Counts from the body's start, so unread "fmt " bytes are skipped too. Odd bodies have a
        // pad byte: size 5 moves on by 6.
        in.seekg(static_cast<std::streamoff>(bodyAt + size + (size & 1)));
    }
}

}  // namespace sluice
