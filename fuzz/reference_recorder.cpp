#include "fuzz/reference_recorder.h"

#include "fuzz/reference_hex.h"

namespace quillmark::fuzz {

namespace {

constexpr char16_t kMarker = 0x00A6;
const std::array<std::u16string, 4> kSeparators = {u" 00 ", u"-", u" ", u""};

} // namespace

void RecorderModel::select(int option) {
    for (int k = 0; k < 4; ++k) {
        bold[static_cast<std::size_t>(k)] = k == option;
        selected[static_cast<std::size_t>(k)] = k == option;
    }
    choice = option;
    separator = kSeparators[static_cast<std::size_t>(option)];
}

void RecorderModel::refresh() {
    if (!choice) {
        choice = 3;
    }
    const auto option = static_cast<std::size_t>(*choice);
    bold[option] = true;
    selected[option] = true;
    separator = kSeparators[option];
}

void RecorderModel::keyPress(std::int16_t code, bool boxEmpty) {
    if (code == 8) {
        if (boxEmpty) {
            return;
        }
        // Fewer than two characters recorded: the recording becomes empty.
        recording.erase(recording.size() < 2 ? 0 : recording.size() - 2);
    } else if (code == 13) {
        recording += kMarker;
    } else {
        // Appended in place: a new recording per key press would cost an
        // allocation and a copy of the whole recording every time.
        if (!recording.empty()) {
            recording += separator;
        }
        recording += referenceHex(static_cast<std::uint16_t>(code));
    }
}

void RecorderModel::show() {
    refresh();
    out = display();
}

void RecorderModel::clear() {
    out.clear();
    recording.clear();
}

std::u16string RecorderModel::display() const {
    std::u16string shown;
    shown.reserve(2 * recording.size());
    for (const char16_t ch : recording) {
        if (ch == kMarker) {
            shown += u"\r\n";
        } else {
            shown += ch;
        }
    }
    return shown;
}

} // namespace quillmark::fuzz
