#pragma once

namespace quillmark::bench {

class Report;

// The window figures at the sizes where a text box's store shows: 16, 64 and
// (when `huge`) 256 MiB of hex on one line, 262,144 lines, 1,000,000 short
// lines; each by turns with references measured in the same run.
void benchLargeTexts(Report& report, bool huge);
void benchLargeCopies(Report& report);

} // namespace quillmark::bench
