/*
 * Collects frame times and a running texture peak, then works out the statistics on request from
 * the full list of samples. Without samples the figures come out as 0.
 */
#include "app/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

void FrameProfile::record(double ms, std::size_t textureBytes) {
    ms_.push_back(ms);
    peakBytes_ = std::max(peakBytes_, textureBytes);
}

void FrameProfile::noteTextures(std::size_t textureBytes) { peakBytes_ = std::max(peakBytes_, textureBytes); }

double FrameProfile::mean() const {
    return ms_.empty() ? 0 : std::accumulate(ms_.begin(), ms_.end(), 0.0) / static_cast<double>(ms_.size());
}

double FrameProfile::p95() const {
    if (ms_.empty()) return 0;
    // Sorts a copy, so the samples keep the order they were recorded in.
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    // For 30 frames 28.5 rounds up to rank 29, which is index 28.
    auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

double FrameProfile::max() const { return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end()); }

std::string FrameProfile::line() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "profile: frames %zu, mean %.2f ms, p95 %.2f ms, max %.2f ms, textures %.1f MB", frames(),
                  mean(), p95(), max(), peakTextureMB());
    return buf;
}
