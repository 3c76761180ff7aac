#pragma once

#include "bench/support/report.h"

namespace quillmark::bench {

// "HEX To String" on 16 MiB and 1 MiB of hex, against memcpy, Python's
// binascii.unhexlify and `xxd -r -p` on the same hex.
void benchDecoder(Report& report);

} // namespace quillmark::bench
