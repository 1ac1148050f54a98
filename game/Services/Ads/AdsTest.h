// AdsTest: for test builds — marks the ad network's session as a test-suite session when it wakes, and opens
// the network's own set-up check once the network has started.
#pragma once

#include "engine/core/Component.h"

class AdsTest : public ty::Component {
  public:
    static constexpr const char* kTestSuiteKey = "is_test_suite";

    void OnWake() override;
    void OnDisabled() override;

    bool SuiteOpened() const { return suiteOpened_; }

  private:
    void OpenSuite();

    bool suiteOpened_ = false;
};
