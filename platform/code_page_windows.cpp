#include "platform/code_page.h"

#include <windows.h>

// Windows: the process's ANSI code page, as GetACP reports it.

namespace quillmark::platform {

namespace {

// The character of one byte in the code page, when the byte alone is one.
std::optional<char16_t> decodeByte(unsigned codePage, std::uint8_t code) {
    if (IsDBCSLeadByteEx(codePage, code)) {
        return std::nullopt;
    }
    const char byte = static_cast<char>(code);
    wchar_t out[2] = {};
    // MB_ERR_INVALID_CHARS: an undefined byte fails instead of turning into the
    // code page's default character.
    const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, out, 2);
    if (count != 1 || (out[0] >= 0xD800 && out[0] <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char16_t>(out[0]);
}

// A code page the table can follow: single-byte, or double-byte with lead bytes.
bool isByteCodePage(unsigned codePage) {
    CPINFO info{};
    return GetCPInfo(codePage, &info) && info.MaxCharSize >= 1 && info.MaxCharSize <= 2;
}

CodePage ansiCodePage() {
    const unsigned number = GetACP();
    if (!isByteCodePage(number)) {
        return CodePage::windows1252();
    }
    return CodePage(number, [number](std::uint8_t code) { return decodeByte(number, code); });
}

} // namespace

const CodePage& systemCodePage() {
    static const CodePage codePage = ansiCodePage();
    return codePage;
}

} // namespace quillmark::platform
