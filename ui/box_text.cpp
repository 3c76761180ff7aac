#include "ui/box_text.h"

#include "ui/textbox/text_box.h"

namespace quillmark::ui {

QString toQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

std::u16string toU16String(QStringView text) {
    return std::u16string(text.utf16(), static_cast<std::size_t>(text.size()));
}

std::u16string boxText(const textbox::TextBox& box) {
    return toU16String(box.text());
}

void setBoxText(textbox::TextBox& box, std::u16string_view text) {
    box.setText(toQString(text));
}

bool boxIsEmpty(const textbox::TextBox& box) {
    return box.isEmpty();
}

} // namespace quillmark::ui
