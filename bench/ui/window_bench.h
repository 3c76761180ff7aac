#pragma once

namespace quillmark::bench {

class Report;

// The windows' figures, each set against Qt's own box fed the same text and
// the same events, by turns in the same run.
void benchKeyPresses(Report& report);
void benchTyping(Report& report);
void benchPaste(Report& report);
void benchHexToString(Report& report);
void benchScrolling(Report& report);
void benchSelectAndCopy(Report& report);
void benchStringToHex(Report& report);

} // namespace quillmark::bench
