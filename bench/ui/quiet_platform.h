#pragma once

#include <QString>
#include <QtGlobal>

namespace quillmark::bench {

// The offscreen platform warns on every fixed-size window that it cannot pass
// size hints on; the benchmarks drop that one message and keep all others.
inline void dropSizeHintWarnings() {
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QStringLiteral("does not support propagateSizeHints"))) {
                return;
            }
            previous(type, context, message);
        });
}

} // namespace quillmark::bench
