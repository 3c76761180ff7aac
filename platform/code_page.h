#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillmark::platform {

// A single-byte code page as the program uses it: one character for every code
// 1 to 255, and the code of each of those characters.
//
// A code the code page leaves undefined, or that is only the first byte of a
// two-byte character (the lead bytes of the code pages 932, 936, 949 and 950),
// still gets one character of its own, so that every code has exactly one: the
// character with the same code point (U+0081 for the code 0x81), or, when the
// code page already gives that character to another code, the private-use
// character U+F700 plus the code. The characters stay pairwise different, so the
// code of the character of a code is that code again.
class CodePage {
  public:
    // What a code page says of a code: its character, or nothing when the code is
    // undefined or a lead byte.
    using Decoder = std::function<std::optional<char16_t>(std::uint8_t code)>;

    // Built from the code page's own decoder; `number` is its Windows code page
    // number. A decoder that gives one character to two codes keeps it for the
    // lower code and the higher code is treated as undefined.
    CodePage(unsigned number, const Decoder& decode);

    static CodePage windows1252();

    unsigned number() const { return number_; }

    // The character of a code 1 to 255 (code 0 gives U+0000).
    char16_t charOfCode(std::uint8_t code) const { return chars_[code]; }

    // The code of a character, when the code page has it.
    std::optional<std::uint8_t> codeOfChar(char16_t ch) const;

  private:
    struct Entry {
        char16_t ch;
        std::uint8_t code;
    };

    unsigned number_;
    std::array<char16_t, 256> chars_{};
    std::array<Entry, 255> byChar_{}; // codes 1 to 255, sorted by character
};

// The code page the program follows: the system's ANSI code page where the
// platform has one (Windows: the one it reports for the process; a code page
// of more than two bytes a character, such as UTF-8, falls back to
// Windows-1252), Windows-1252 elsewhere. Found once, on first use.
const CodePage& systemCodePage();

// The character of a code 1 to 255 in the system's code page.
inline char16_t charOfCode(std::uint8_t code) {
    return systemCodePage().charOfCode(code);
}

// The code of a character in the system's code page, when it has one.
inline std::optional<std::uint8_t> codeOfChar(char16_t ch) {
    return systemCodePage().codeOfChar(ch);
}

} // namespace quillmark::platform
