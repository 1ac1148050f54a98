// InstructionWindow: marks the measured part of a benchmark for callgrind. Run the benchmark with
// `valgrind --tool=callgrind --collect-atstart=no` and only the instructions inside a window are counted,
// so set-up, warm-up and the census both sides print stay out of the ratio. Outside valgrind it costs a
// few instructions.
#pragma once

#include <valgrind/callgrind.h>

namespace ty::bench {

class InstructionWindow {
  public:
    InstructionWindow() { Open(); }
    ~InstructionWindow() { Close(); }
    InstructionWindow(const InstructionWindow&) = delete;
    InstructionWindow& operator=(const InstructionWindow&) = delete;

    void Open() {
        if (!open_) {
            CALLGRIND_TOGGLE_COLLECT;
            open_ = true;
        }
    }
    void Close() {
        if (open_) {
            CALLGRIND_TOGGLE_COLLECT;
            open_ = false;
        }
    }

  private:
    bool open_ = false;
};

}  // namespace ty::bench
