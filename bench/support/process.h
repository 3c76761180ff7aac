#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmark::bench {

// Whether `program` is found on the PATH.
bool onPath(const std::string& program);

// Runs a program with its arguments, stdin from /dev/null and stdout to
// `stdoutPath`; the wall time from start to exit, or nothing when it could not
// be started or failed.
std::optional<double> timeProcess(const std::vector<std::string>& argv,
                                  const std::string& stdoutPath = "/dev/null");

// Runs a program and returns what it printed, or nothing when it failed.
std::optional<std::string> capture(const std::vector<std::string>& argv);

} // namespace quillmark::bench
