#include "ui/app_icon.h"

#include <QString>
#include <array>

namespace quillmark::ui {

QIcon appIcon() {
    static constexpr std::array kSizes = {128, 96, 72, 64, 48, 32, 24, 16};
    QIcon icon;
    for (const int size : kSizes) {
        icon.addFile(QStringLiteral(":/icons/quillmark-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace quillmark::ui
