#pragma once

#include "core/code_tables.h"
#include "core/form_view.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmark::core {

// The whole memory of the conversion: held by the main window, one per process.
struct ConverterState {
    // Recorded hex text. Unset (at creation and after Clear) is held as the
    // empty text: every operation reads the two alike.
    std::u16string strHex;
    // The character table tblString and the hex table tblHex, with the hex
    // index; built at start-up, read-only afterwards.
    CodeTables tables;
    // Chosen separator; unset until the first refresh.
    std::optional<std::int16_t> idxSpace;
    // Separator in force. It is empty both before the first refresh and with
    // No Space chosen; idxSpace tells the two apart.
    std::u16string strSpace;
};

// The main window's conversion logic, under the names of its handlers and
// procedures: the glue between the window (reached only through FormView) and
// the pure parts, the code tables, the decoder and the recorder's display.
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
    void splitInput();

    FormView& view_;
    ConverterState state_;
};

} // namespace quillmark::core
