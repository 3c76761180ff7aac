#pragma once

#include "core/code_tables.h"
#include "core/form_view.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmark::core {

// The line marker that Enter records; the display shows it as CR LF.
inline constexpr char16_t kLineMarker = u'\u00A6';

// The whole memory of the conversion: held by the main window, one per process.
struct ConverterState {
    std::u16string strHex;               // recorded hex text; empty stands for unset
    CodeTable tblString;                 // character of each code 1 to 183
    CodeTable tblHex;                    // hexadecimal text of each code 0 to 183
    std::optional<std::int16_t> idxSpace; // chosen separator; unset until the first refresh
    std::u16string strSpace;             // separator in force; empty stands for unset
};

// The main window's conversion logic, under the names of its handlers and
// procedures. It reaches the window only through FormView.
class Converter {
public:
    explicit Converter(FormView& view) : view_(view) {}

    // Start-up sequence: separator refresh, character table, hex table.
    void Form_Load();

    // Separator choice.
    void cekOptionSpace();
    void oSpace_Click(std::int16_t index);

    // Keystroke recorder: one call per character key press in `inp`, before
    // the box applies the key. The code is left unchanged.
    void inp_KeyPress(std::int16_t& KeyAscii);
    // "String To HEX": shows the recording in `out`.
    void convert_Click();
    // The clear operation: empties `out`, `inp` and the recording.
    void Label1_Click();

    // "HEX To String": empties `out`, then decodes `inp` into it.
    void Command1_Click();

    const ConverterState& state() const { return state_; }

private:
    void descTblString();
    void descTblHex();
    void splitInput();

    FormView& view_;
    ConverterState state_;
    HexIndex hexIndex_;
};

} // namespace quillmark::core
