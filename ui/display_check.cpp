#include "ui/display_check.h"

#include <cstdlib>
#include <string_view>

namespace quillmark::ui {

std::string noDisplayMessage(std::span<char* const> arguments,
                             const EnvironmentReader& environment) {
    // Qt reads "-platform NAME" and "--platform NAME" among its own arguments.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "-platform" || argument == "--platform") {
            return {};
        }
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!environment(name).empty()) {
            return {};
        }
    }
    return "quillmark: no display found; start it from a desktop session, "
           "or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)";
}

std::string noDisplayMessage(int argc, char* const argv[]) {
    const auto count = argc > 0 ? static_cast<std::size_t>(argc) : 0;
    return noDisplayMessage(std::span<char* const>(argv, count), [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

} // namespace quillmark::ui
