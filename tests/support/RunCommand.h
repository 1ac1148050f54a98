// RunCommand: runs a shell command, as the tests that start the built game do, and returns its exit code
// and everything it printed (standard error included when the command redirects it).
#pragma once

#include <string>

namespace ty::testing {

struct CommandResult {
    int exitCode = -1;  // -1 when it did not exit by itself (a signal, or no shell)
    std::string output;
};

CommandResult RunCommand(const std::string& command);

}  // namespace ty::testing
