#pragma once

#include "core/code_tables.h"
#include "core/decoder.h"
#include "ui/box_text.h"
#include "ui/form1.h"
#include "ui/textbox/text_box.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <string>

namespace quillmark::testing {

// What "HEX To String" must show for `input`: the core's own decoder over the
// window's tables.
inline std::u16string decodedByCore(const ui::Form1& form, std::u16string_view input) {
    return core::decodeHexPairs(input, form.converter().state().tables);
}

// Puts `text` on the clipboard and pastes it into `box` with Ctrl+V, as a user does.
inline void pasteWithCtrlV(QWidget* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    typeKeys(box, {QStringLiteral("<Ctrl+V>")});
}

// Whether a box paints some of its green text: the box lays its text out and
// draws it without failing.
inline bool drawsText(textbox::TextBox& box) {
    const QImage shown = box.grab().toImage();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            if (pixel.green() > 128 && pixel.red() < 96 && pixel.blue() < 96) {
                return true;
            }
        }
    }
    return false;
}

// A box's text compared without printing megabytes when it differs: the
// lengths, then the first position where the texts part.
inline bool sameText(std::u16string_view actual, std::u16string_view expected) {
    const QStringView a(actual.data(), static_cast<qsizetype>(actual.size()));
    const QStringView b(expected.data(), static_cast<qsizetype>(expected.size()));
    if (a == b) {
        return true;
    }
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    qWarning("texts differ: lengths %lld and %lld, first difference at %lld",
             static_cast<long long>(a.size()), static_cast<long long>(b.size()),
             static_cast<long long>(at));
    return false;
}

} // namespace quillmark::testing
