#include "core/converter.h"

namespace quillmark::core {

void Converter::Form_Load() {
    cekOptionSpace();
    descTblString();
    descTblHex();
}

} // namespace quillmark::core
