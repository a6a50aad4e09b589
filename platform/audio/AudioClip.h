#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct Mix_Chunk;

namespace sluice {

/// One sound file: its length, and its mixer data once a device is open (loaded on first use,
/// plus one resampled copy per pitch asked for, since the mixer itself has no pitch).
class AudioClip final {
public:
    AudioClip(std::string name, std::filesystem::path file, float lengthSeconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    /// Seconds at pitch 1.
    float length() const { return length_; }

    /// The mixer chunk for `pitch` (rounded to 0.01, kept in 0.1 .. 4); nullptr when no device is
    /// open or the file does not load (logged once).
    Mix_Chunk* chunk(float pitch = 1);
    /// Frees every mixer chunk; the next chunk() loads again. Called before the device closes.
    void releaseChunks();

    /// The pitch the mixer and the silent clock really use.
    static float clampPitch(float pitch);
    /// The length of a PCM WAV file read from its header; nothing when it is not one.
    static std::optional<float> readWavLength(const std::filesystem::path& file);

private:
    std::string name_;
    std::filesystem::path file_;
    float length_;
    Mix_Chunk* base_ = nullptr;
    bool loadFailed_ = false;
    std::map<int, Mix_Chunk*> pitched_;  // by pitch x 100, base excluded
};

}  // namespace sluice
