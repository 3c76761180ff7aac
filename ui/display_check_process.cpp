#include "ui/display_check.h"

#include <cstdlib>

// Linux and other Unix desktops: the display is named in the environment.

namespace quillmark::ui {

std::string noDisplayMessage(int argc, char* const argv[]) {
    const auto count = argc > 0 ? static_cast<std::size_t>(argc) : 0;
    return noDisplayMessage(std::span<char* const>(argv, count), [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

} // namespace quillmark::ui
