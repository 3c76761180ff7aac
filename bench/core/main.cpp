// The conversion core's benchmarks: prints medians over repeated runs, each
// set against a reference measured in the same run.

#include "bench/core/decoder_bench.h"
#include "bench/core/recorder_bench.h"
#include "bench/support/report.h"

int main() {
    using namespace quillmark::bench;
    Report decoder("Decoder (HEX To String)");
    benchDecoder(decoder);
    const bool decoderMet = decoder.print();

    Report recorder("Recorder (key presses, String To HEX)");
    benchRecorder(recorder);
    const bool recorderMet = recorder.print();

    std::printf("\n%s\n", decoderMet && recorderMet ? "All core targets met."
                                                    : "Some core targets MISSED (see above).");
    return 0;
}
