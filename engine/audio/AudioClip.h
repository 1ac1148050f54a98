// AudioClip: a short mono sound held as float samples in -1..1, made once at start and shared read-only.
//
// Clips are handed around as ClipRef (a shared pointer to a const clip), so sources copied by Clone share
// the samples. Length() is the clip's playing time at pitch 1. No dependencies beyond the standard library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ty {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    // Seconds at pitch 1.
    double Length() const { return sampleRate_ > 0 ? double(samples_.size()) / sampleRate_ : 0.0; }
    // Unique per clip made in this process; devices key their prepared copies by it.
    uint32_t Id() const { return id_; }

  private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    uint32_t id_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace ty
