// AnimationClip: a key-framed animation of local transforms, built in code, with named events at times.
//
// Tracks are addressed by a child path below the animated object ("" is the object itself, "Tray/Bread" a
// grandchild by names). Position and scale keys are interpolated linearly, rotation keys by slerp; before
// the first key a track holds its first value, after the last its last. A looping clip wraps its time.
// Clips are immutable once handed to a controller (share them as AnimationClipRef). Depends on engine/math.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace ty {

class Transform;

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
    float time = 0.0f;
    Vec3 vector{0.0f};
    Quat rotation = IdentityRotation();
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;  // sorted by time
};

struct AnimationEventMark {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
  public:
    // A length of 0 takes the time of the last key or event.
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    AnimationClip& PositionKey(const std::string& path, float time, const Vec3& localPosition);
    AnimationClip& RotationKey(const std::string& path, float time, const Quat& localRotation);
    AnimationClip& EulerKey(const std::string& path, float time, const Vec3& localEulerDegrees);
    AnimationClip& ScaleKey(const std::string& path, float time, const Vec3& localScale);
    // Raised by the playing controller when the clip's time passes `time`.
    AnimationClip& Event(float time, std::string name);

    const std::string& Name() const { return name_; }
    float Length() const;
    bool Loops() const { return loop_; }
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEventMark>& Events() const { return events_; }

    // The track's value at `time` (clip time, already wrapped or clamped by the caller).
    static Vec3 SampleVector(const AnimationTrack& track, float time);
    static Quat SampleRotation(const AnimationTrack& track, float time);
    // Puts the track's value at `time` on the transform.
    static void Apply(const AnimationTrack& track, float time, Transform& target);

  private:
    AnimationTrack& TrackFor(const std::string& path, AnimatedProperty property);
    AnimationClip& AddKey(const std::string& path, AnimatedProperty property, AnimationKey key);
    float CheckedTime(float time, const char* what) const;

    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEventMark> events_;  // sorted by time
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace ty
