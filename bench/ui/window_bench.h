#pragma once

namespace quillmark::bench {

class Report;

// The windows' figures, each set against references measured by turns with it.
void benchKeyPresses(Report& report);
void benchHexToString(Report& report);
void benchPaste(Report& report);
void benchStringToHex(Report& report);

} // namespace quillmark::bench
