#pragma once
#include <cstddef>
#include <string>
#include <vector>

/// What --profile measures: the wall time of every frame and the most texture memory held.
class FrameProfile final {
public:
    void record(double ms, std::size_t textureBytes);
    /// Texture memory seen outside a timed frame (the sprites made at the end of the run).
    void noteTextures(std::size_t textureBytes);
    std::size_t frames() const { return ms_.size(); }
    double mean() const;
    /// The frame time 95 % of the frames stay at or under (nearest rank).
    double p95() const;
    double max() const;
    double peakTextureMB() const { return static_cast<double>(peakBytes_) / (1024.0 * 1024.0); }
    /// "profile: frames N, mean X ms, p95 Y ms, max Z ms, textures W MB"
    std::string line() const;

private:
    std::vector<double> ms_;
    std::size_t peakBytes_ = 0;
};
