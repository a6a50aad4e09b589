#pragma once
#include <string>

namespace sluice {

class AudioClip;

/// The sound clips by name ("click" is resources/sounds/click.wav under Resources::root()),
/// each read once in an engine context and dropped with it. Main thread only.
class AudioClips final {
public:
    /// The clip, or nullptr when there is no such sound (logged once per name).
    static AudioClip* get(const std::string& name);
    /// The clip's length in seconds at pitch 1; 0 when there is no such sound.
    static float length(const std::string& name);
    /// Drops every clip's mixer data (before the device closes); lengths stay.
    static void releaseChunks();
};

}  // namespace sluice
