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

// A program started with stdin from /dev/null and its stdout into a pipe
// that this process reads.
class Child {
  public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what it prints, up to and with the first line break or up to
    // its end.
    std::string readLine();
    std::string readAll();
    // Waits for it; whether it was started and exited with status 0.
    bool exitedWell();

  private:
    std::string read(bool toLineBreak);

    int fd_ = -1;
    int pid_ = -1;
};

// Runs a program and returns what it printed, or nothing when it failed.
std::optional<std::string> capture(const std::vector<std::string>& argv);

} // namespace quillmark::bench
