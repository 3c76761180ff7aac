#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quillmark::textbox {
class TextBox;
}

namespace quillmark::ui {

// Texts cross between the boxes and the core as UTF-16, unit for unit.
QString toQString(std::u16string_view text);
std::u16string toU16String(QStringView text);

// The whole text of a box, exactly as it holds it (what the user enters has
// CR LF for each line break).
std::u16string boxText(const textbox::TextBox& box);
// The same, read where the box holds it: valid until the box's text changes.
std::u16string_view boxTextView(const textbox::TextBox& box);

// Replaces the whole text of a box, exactly as given.
void setBoxText(textbox::TextBox& box, std::u16string_view text);
// Replaces it by what `write` writes into room for `capacity` units (it
// returns how many it wrote), made where the box keeps it.
void setBoxTextWritten(textbox::TextBox& box, std::size_t capacity,
                       const std::function<std::size_t(char16_t*)>& write);

// Whether a box holds no text, without copying it.
bool boxIsEmpty(const textbox::TextBox& box);

} // namespace quillmark::ui
