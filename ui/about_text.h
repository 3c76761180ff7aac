#pragma once

#include <string_view>

namespace quillmark::ui {

// The text of the About window: 15 lines, each ending in CR LF.
std::u16string_view aboutText();

} // namespace quillmark::ui
