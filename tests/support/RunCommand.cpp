/*
 * Runs the command through popen and gathers its standard output until end of file; only then does
 * pclose wait for the exit status.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace ty::testing {

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        result.output += buffer.data();
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace ty::testing
