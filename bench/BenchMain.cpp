#include <benchmark/benchmark.h>

#include "bench/SqliteAllocationCounter.h"

int main(int argc, char** argv) {
    // Before anything opens a database: SQLite takes its allocator only before it initialises.
    ty::bench::CountSqliteAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
