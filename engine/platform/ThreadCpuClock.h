// ThreadCpuClock: CPU time the calling thread has used, in milliseconds (CLOCK_THREAD_CPUTIME_ID). Unlike
// wall time it leaves out waits for the GL driver's own threads, vsync and other programs on the cores.
#pragma once

namespace ty {

double ThreadCpuMilliseconds();

}  // namespace ty
