/*
 * Draws a line as a random zigzag: waking seeds the stream and sizes the line, and each later
 * redraw waits until the interval has run up.
 */
#include "content/CracklingArc.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace content {

void CracklingArc::OnWake() {
    random_.Seed(seed);
    if (ty::LineRenderer* line = Get<ty::LineRenderer>()) {
        line->worldSpace = false;
        line->SetPositionCount(std::max(points, 2));
    }
    Zigzag();
}

void CracklingArc::OnFrame() {
    sinceFlicker_ += ty::Time::Delta();
    if (sinceFlicker_ < interval)
        return;
    // The overshoot is dropped, so a long frame brings one redraw, not several.
    sinceFlicker_ = 0.0f;
    Zigzag();
}

void CracklingArc::Zigzag() {
    ty::LineRenderer* line = Get<ty::LineRenderer>();
    if (!line)
        return;
    const int count = line->PositionCount();
    for (int i = 0; i < count; ++i) {
        // With 9 points, point 4 gets t = 4 / 8 = 0.5, halfway; the guard avoids dividing by zero.
        const float t = count > 1 ? float(i) / float(count - 1) : 0.0f;
        // The ends stay on the emitters; the middle strays the most.
        const bool end = i == 0 || i == count - 1;
        const float stray = end ? 0.0f : random_.Range(-jitter, jitter);
        line->SetPosition(i, from + (to - from) * t + ty::Vec3(0.0f, stray, 0.0f));
    }
}

}  // namespace content
