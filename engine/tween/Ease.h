// Ease: the easing curves a tween step can use, as plain functions of progress 0..1.
//
// The formulas are the classic closed forms (quadratic, cubic, sine, back, bounce); every ease maps 0 to
// 0 and 1 to 1. Back eases overshoot outside 0..1 on purpose. No dependencies.
#pragma once

#include <string_view>

namespace ty {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of progress `t`; `t` is limited to 0..1 first.
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace ty
