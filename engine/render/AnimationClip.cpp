/*
 * Builds key-framed clips and samples them. The key methods and Event pass their time through
 * CheckedTime and insert in time order, so Locate can find the keys around a time by binary search
 * and the Sample functions can blend between them for Apply. Sampling is static and keeps no
 * state, so one clip can serve several objects while the caller tracks the time. Finish adding
 * keys before keeping pointers to tracks, since adding may move their storage.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ty {

// A negative, infinite or NaN length becomes 0, which makes Length() work from the keys and events
// instead.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0.0f ? length : 0.0f), loop_(loop) {}

// With a length of 2, a key at 2.5 is moved to 2; with a length of 0 there is no upper limit and a
// late key makes the clip longer.
float AnimationClip::CheckedTime(float time, const char* what) const {
    if (!std::isfinite(time) || time < 0.0f) {
        Log::Warning("AnimationClip '{}': {} at time {} is not a clip time; placed at 0", name_, what, time);
        return 0.0f;
    }
    if (length_ > 0.0f && time > length_) {
        Log::Warning("AnimationClip '{}': {} at time {} lies past the clip's length {}; placed at the end",
                     name_, what, time, length_);
        return length_;
    }
    return time;
}

float AnimationClip::Length() const {
    if (length_ > 0.0f)
        return length_;
    float last = 0.0f;
    // keys.back() needs a key in each track, which holds because AddKey inserts into a new track
    // as soon as TrackFor has made it.
    for (const AnimationTrack& t : tracks_)
        last = std::max(last, t.keys.back().time);
    for (const AnimationEventMark& e : events_)
        last = std::max(last, e.time);
    return last;
}

AnimationTrack& AnimationClip::TrackFor(const std::string& path, AnimatedProperty property) {
    for (AnimationTrack& t : tracks_) {
        if (t.path == path && t.property == property)
            return t;
    }
    tracks_.push_back(AnimationTrack{path, property, {}});
    return tracks_.back();
}

AnimationClip& AnimationClip::AddKey(const std::string& path, AnimatedProperty property, AnimationKey key) {
    key.time = CheckedTime(key.time, "a key");
    auto& keys = TrackFor(path, property).keys;
    // upper_bound puts a key after others of the same time. Two keys at 1 therefore make a jump:
    // the track blends towards the first until 1 and shows the second from 1 on.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    keys.insert(at, key);
    return *this;
}

AnimationClip& AnimationClip::PositionKey(const std::string& path, float time, const Vec3& localPosition) {
    return AddKey(path, AnimatedProperty::Position, AnimationKey{time, localPosition, IdentityRotation()});
}

AnimationClip& AnimationClip::RotationKey(const std::string& path, float time, const Quat& localRotation) {
    return AddKey(path, AnimatedProperty::Rotation,
                  AnimationKey{time, Vec3(0.0f), glm::normalize(localRotation)});
}

// Only the resulting orientation is kept. Keys at 0 and 270 degrees about one axis turn 90 degrees
// the other way, as slerp takes the shorter arc, so a long turn needs keys in between.
AnimationClip& AnimationClip::EulerKey(const std::string& path, float time, const Vec3& localEulerDegrees) {
    return RotationKey(path, time, FromEuler(localEulerDegrees));
}

AnimationClip& AnimationClip::ScaleKey(const std::string& path, float time, const Vec3& localScale) {
    return AddKey(path, AnimatedProperty::Scale, AnimationKey{time, localScale, IdentityRotation()});
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
    AnimationEventMark mark{CheckedTime(time, "an event"), std::move(name)};
    auto at = std::upper_bound(events_.begin(), events_.end(), mark.time,
                               [](float t, const AnimationEventMark& e) { return t < e.time; });
    events_.insert(at, std::move(mark));
    return *this;
}

namespace {
// Index of the last key at or before `time` (0 before the first), and the blend towards the next.
void Locate(const std::vector<AnimationKey>& keys, float time, size_t& index, float& blend) {
    // Keys at 0 and 2 sampled at 0.5 give index 0 and blend 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    if (next == keys.begin()) {
        index = 0;
        blend = 0.0f;
        return;
    }
    index = size_t(next - keys.begin()) - 1;
    if (next == keys.end()) {
        blend = 0.0f;
        return;
    }
    const float span = next->time - keys[index].time;
    blend = span > 0.0f ? (time - keys[index].time) / span : 1.0f;
}
}  // namespace

Vec3 AnimationClip::SampleVector(const AnimationTrack& track, float time) {
    size_t i;
    float blend;
    Locate(track.keys, time, i, blend);
    // A blend of 0 also covers the last key, where i + 1 would read past the end.
    if (blend <= 0.0f)
        return track.keys[i].vector;
    const Vec3& a = track.keys[i].vector;
    const Vec3& b = track.keys[i + 1].vector;
    return a + (b - a) * blend;
}

Quat AnimationClip::SampleRotation(const AnimationTrack& track, float time) {
    size_t i;
    float blend;
    Locate(track.keys, time, i, blend);
    if (blend <= 0.0f)
        return track.keys[i].rotation;
    return glm::slerp(track.keys[i].rotation, track.keys[i + 1].rotation, blend);
}

void AnimationClip::Apply(const AnimationTrack& track, float time, Transform& target) {
    switch (track.property) {
        case AnimatedProperty::Position:
            target.SetLocalPosition(SampleVector(track, time));
            break;
        case AnimatedProperty::Scale:
            target.SetLocalScale(SampleVector(track, time));
            break;
        case AnimatedProperty::Rotation:
            target.SetLocalRotation(SampleRotation(track, time));
            break;
    }
}

}  // namespace ty
