/*
 * Gives each new clip the next number from an atomic counter that starts at 1.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

namespace ty {

namespace {
std::atomic<uint32_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), id_(nextClipId++) {}

}  // namespace ty
