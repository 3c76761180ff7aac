#pragma once

#include <QString>
#include <QStringView>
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

// Replaces the whole text of a box, exactly as given.
void setBoxText(textbox::TextBox& box, std::u16string_view text);

// Whether a box holds no text, without copying it.
bool boxIsEmpty(const textbox::TextBox& box);

} // namespace quillmark::ui
