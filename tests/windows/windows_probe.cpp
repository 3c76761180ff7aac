// Reads and writes the Windows clipboard through the Windows API, for the
// Windows end-to-end test: what a box copied is checked as the UTF-16 units
// that CF_UNICODETEXT holds, not as Qt reads them back.
//   windows_probe get            prints the units of CF_UNICODETEXT up to its
//                                  NUL, as four hex digits each, space-separated
//   windows_probe length         prints how many units precede the NUL
//   windows_probe set UNITS...   puts the units (hex) on the clipboard, then NUL
//   windows_probe repeat TEXT N  puts TEXT N times on the clipboard
//   windows_probe formats        prints the formats on the clipboard (numbers)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The clipboard may be held a moment by the program under test.
bool openClipboard() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (OpenClipboard(nullptr)) {
            return true;
        }
        Sleep(20);
    }
    std::fprintf(stderr, "windows_probe: cannot open the clipboard\n");
    return false;
}

std::vector<wchar_t> unicodeText() {
    std::vector<wchar_t> units;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        return units;
    }
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    const SIZE_T size = GlobalSize(data) / sizeof(wchar_t);
    for (SIZE_T i = 0; text && i < size && text[i] != 0; ++i) {
        units.push_back(text[i]);
    }
    GlobalUnlock(data);
    return units;
}

int put(const std::vector<wchar_t>& units) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(wchar_t));
    auto* text = static_cast<wchar_t*>(GlobalLock(block));
    std::memcpy(text, units.data(), units.size() * sizeof(wchar_t));
    text[units.size()] = 0;
    GlobalUnlock(block);
    if (!openClipboard()) {
        return 1;
    }
    EmptyClipboard();
    const bool done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "get" || command == "length") {
        if (!openClipboard()) {
            return 1;
        }
        const std::vector<wchar_t> units = unicodeText();
        CloseClipboard();
        if (command == "length") {
            std::printf("%zu\n", units.size());
            return 0;
        }
        for (std::size_t i = 0; i < units.size(); ++i) {
            std::printf(i ? " %04X" : "%04X", static_cast<unsigned>(units[i]));
        }
        std::printf("\n");
        return 0;
    }
    if (command == "set") {
        std::vector<wchar_t> units;
        for (int i = 2; i < argc; ++i) {
            units.push_back(static_cast<wchar_t>(std::strtoul(argv[i], nullptr, 16)));
        }
        return put(units);
    }
    if (command == "repeat" && argc == 4) {
        const std::string text = argv[2];
        const long count = std::strtol(argv[3], nullptr, 10);
        std::vector<wchar_t> units;
        units.reserve(text.size() * static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i) {
            units.insert(units.end(), text.begin(), text.end());
        }
        return put(units);
    }
    if (command == "formats") {
        if (!openClipboard()) {
            return 1;
        }
        for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
            std::printf("%u\n", format);
        }
        CloseClipboard();
        return 0;
    }
    std::fprintf(stderr,
                 "usage: windows_probe get | length | set UNITS... | repeat TEXT N | formats\n");
    return 2;
}
