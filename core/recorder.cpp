#include "core/recorder.h"

#include "core/converter.h"
#include "platform/hex_text.h"

#include <algorithm>

namespace quillmark::core {

namespace {
constexpr std::int16_t kBackspace = 8;
constexpr std::int16_t kEnter = 13;
} // namespace

void Converter::inp_KeyPress(std::int16_t& KeyAscii) {
    std::u16string& strHex = state_.strHex;
    if (KeyAscii == kBackspace) {
        if (view_.inpIsEmpty()) {
            return;
        }
        // With fewer than two characters recorded there are not two to
        // remove: whatever is there goes.
        strHex.resize(strHex.size() >= 2 ? strHex.size() - 2 : 0);
    } else if (KeyAscii == kEnter) {
        strHex.push_back(kLineMarker);
    } else {
        if (!strHex.empty()) {
            strHex.append(state_.strSpace);
        }
        platform::appendHexText(strHex, KeyAscii);
    }
}

void Converter::convert_Click() {
    cekOptionSpace();
    view_.setOutText(displayText(state_.strHex));
}

void Converter::Label1_Click() {
    view_.setOutText(u"");
    view_.setInpText(u"");
    state_.strHex.clear();
}

std::u16string displayText(std::u16string_view strHex) {
    const auto markers = static_cast<std::size_t>(std::count(strHex.begin(), strHex.end(), kLineMarker));
    std::u16string shown;
    shown.reserve(strHex.size() + markers);
    for (const char16_t ch : strHex) {
        if (ch == kLineMarker) {
            shown.append(u"\r\n");
        } else {
            shown.push_back(ch);
        }
    }
    return shown;
}

} // namespace quillmark::core
