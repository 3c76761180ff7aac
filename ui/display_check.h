#pragma once

#include <functional>
#include <span>
#include <string>

namespace quillmark::ui {

// Reads one environment variable; empty when it is not set.
using EnvironmentReader = std::function<std::string(const char* name)>;

// Whether the program can hope to open its windows: the message to print when
// it cannot, or an empty text when it can. The windows need a display, named
// by DISPLAY (X11) or WAYLAND_DISPLAY. Whoever picks a platform of their own,
// with QT_QPA_PLATFORM or a -platform argument (the offscreen platform, say),
// is left to Qt. Runs before the QApplication exists, so that a start without
// a display ends with one clear line instead of Qt's abort.
std::string noDisplayMessage(std::span<char* const> arguments,
                             const EnvironmentReader& environment);

// The same for this process: its arguments and its environment. On Windows,
// where a session always has its desktop, nothing stops the start.
std::string noDisplayMessage(int argc, char* const argv[]);

} // namespace quillmark::ui
