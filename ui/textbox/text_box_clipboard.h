#pragma once

namespace quillmark::textbox {

// Makes the text that the boxes put on the clipboard or drag, and the text
// they take from it, travel exactly, character for character, where the
// platform's clipboard would otherwise change line breaks on the way. Once per
// process; the boxes call it when they are made.
//
// Windows: Qt turns a lone LF into CR LF when it writes CF_UNICODETEXT (and
// CF_TEXT), and CR LF into LF when it reads them. With this, both formats carry
// the text as it is; only what Windows cannot carry stays out: CF_UNICODETEXT
// ends at the first NUL, so a text with NUL is cut there on the way out, and
// a text read back ends there. Elsewhere nothing needs doing.
void installExactClipboardText();

} // namespace quillmark::textbox
