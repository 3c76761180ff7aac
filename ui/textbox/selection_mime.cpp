#include "ui/textbox/selection_mime.h"

#include <QStringList>

namespace quillmark::textbox {

namespace {
QString textPlain() {
    return QStringLiteral("text/plain");
}
// What Wayland's clipboard clients ask for by name (wl-paste, GTK): offered
// beside text/plain, whose UTF-8 it is.
QString textPlainUtf8() {
    return QStringLiteral("text/plain;charset=utf-8");
}
} // namespace

SelectionMime::SelectionMime(const TextStore& store, qsizetype from, qsizetype to)
    : store_(&store), from_(from), to_(to) {}

void SelectionMime::keep() {
    if (!store_) {
        return;
    }
    if (to_ - from_ > store_->size() / 2) {
        kept_ = store_->text(); // shared: no copy now
        keptFrom_ = from_;
    } else {
        kept_ = store_->copy(from_, to_);
        keptFrom_ = 0;
    }
    store_ = nullptr;
}

QString SelectionMime::offered() const {
    const qsizetype length = to_ - from_;
    if (store_) {
        if (from_ == 0 && length == store_->size()) {
            return store_->text(); // the box's own array, shared for as long as the caller keeps it
        }
        return store_->copy(from_, to_);
    }
    if (keptFrom_ == 0 && length == kept_.size()) {
        return kept_;
    }
    return kept_.mid(keptFrom_, length);
}

bool SelectionMime::hasFormat(const QString& mimeType) const {
    return mimeType == textPlain() || mimeType == textPlainUtf8();
}

QStringList SelectionMime::formats() const {
    return {textPlain(), textPlainUtf8()};
}

QVariant SelectionMime::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != textPlain() && mimeType != textPlainUtf8()) {
        return {};
    }
    // The text as it is, unit for unit, where a text is asked for (QMimeData
    // turns it into UTF-8 where bytes are); the UTF-8 bytes that the name
    // promises where bytes of the UTF-8 type are.
    if (mimeType == textPlainUtf8() && type == QMetaType::fromType<QByteArray>()) {
        return offered().toUtf8();
    }
    return offered();
}

} // namespace quillmark::textbox
