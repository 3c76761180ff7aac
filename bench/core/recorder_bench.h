#pragma once

#include "bench/support/report.h"

namespace quillmark::bench {

// Key presses, Backspace and "String To HEX" on long recordings.
void benchRecorder(Report& report);

} // namespace quillmark::bench
