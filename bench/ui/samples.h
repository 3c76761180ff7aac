#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quillmark::bench {

// Prose of `length` characters (words, spaces, punctuation) from a fixed
// pseudo-random sequence: what a user types.
QString prose(qsizetype length);

// The upper-case hex codes of prose, two digits per character, `length` digits
// in all, on one line: what "String To HEX" with No Space gives and what a
// user pastes back to decode.
QString hexLine(qsizetype length);

// `length` hex digits (an even number) of codes 10 to B7 in a fixed
// pseudo-random order, on one line: every pair decodes, to control
// characters, letters and symbols alike.
QString hexOfAnyCodes(qsizetype length);

// The same digits cut into lines of `width` characters, LF between them.
QString inLines(const QString& text, qsizetype width);

// `count` key codes of typed prose, with Enter (13) after every `lineLength`
// characters; no Enter when `lineLength` is 0.
std::vector<std::int16_t> typedCodes(std::size_t count, std::size_t lineLength);

} // namespace quillmark::bench
