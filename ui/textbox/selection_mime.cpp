#include "ui/textbox/selection_mime.h"

#include <QStringList>

namespace quillmark::textbox {

namespace {
QString textPlain() {
    return QStringLiteral("text/plain");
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
    return mimeType == textPlain();
}

QStringList SelectionMime::formats() const {
    return {textPlain()};
}

QVariant SelectionMime::retrieveData(const QString& mimeType, QMetaType type) const {
    Q_UNUSED(type); // QMimeData turns the text into UTF-8 where bytes are asked for
    if (mimeType != textPlain()) {
        return {};
    }
    return offered();
}

} // namespace quillmark::textbox
