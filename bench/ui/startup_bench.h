#pragma once

#include <string>

namespace quillmark::bench {

class Report;

// Start-up to the first painted main window and peak memory, each run a child
// process of `launcher` (quillmark_bench_ui_first_paint), the program's window
// against a minimal main window with a menu bar, by turns.
void benchStartup(Report& report, const std::string& launcher);

} // namespace quillmark::bench
