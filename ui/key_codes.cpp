#include "ui/key_codes.h"

#include "core/key_codes.h"

#include <algorithm>

namespace quillmark::ui {

namespace {
using core::codeOfUnit;
using core::kBackspace;
using core::kEnter;
using core::kEscape;

// Qt numbers the keys without a character of their own from Key_Escape on.
bool isSpecialKey(int key) {
    return key >= Qt::Key_Escape && key != Qt::Key_unknown;
}

bool isControlCharacter(char16_t unit) {
    return unit < 0x20 || unit == 0x7F;
}
} // namespace

std::vector<std::int16_t> committedCodes(QStringView text) {
    std::vector<std::int16_t> codes;
    codes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        codes.push_back(codeOfUnit(ch.unicode()));
    }
    return codes;
}

std::vector<std::int16_t> keyPressCodes(int key, Qt::KeyboardModifiers modifiers,
                                        QStringView text) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {kEnter};
    case Qt::Key_Backspace:
        return {kBackspace};
    case Qt::Key_Escape:
        return {kEscape};
    default:
        break;
    }

    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::ControlModifier) {
        // Ctrl (with or without Shift) and a letter is a control code, whether
        // or not the platform put that code into the text.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return {static_cast<std::int16_t>(key - Qt::Key_A + 1)};
        }
        // Other Ctrl combinations count only where the platform made a
        // control character of them (Ctrl+[ gives Escape on X11).
        if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar ch) {
                return isControlCharacter(ch.unicode());
            })) {
            return {};
        }
        return committedCodes(text);
    }

    if (isSpecialKey(key)) {
        return {}; // Tab, Delete, arrows, Home, End, function keys, modifiers
    }
    return committedCodes(text);
}

} // namespace quillmark::ui
