#include "ui/app_icon.h"

#include <QPixmap>
#include <QString>
#include <array>

namespace quillmark::ui {

QIcon appIcon() {
    static constexpr std::array kSizes = {128, 96, 72, 64, 48, 32, 24, 16};
    QIcon icon;
    for (const int size : kSizes) {
        // Loading by file name goes through the pixmap cache: the images are
        // decoded once, however many icons are made of them.
        QPixmap image;
        if (image.load(QStringLiteral(":/icons/quillmark-%1.png").arg(size))) {
            icon.addPixmap(image);
        }
    }
    return icon;
}

} // namespace quillmark::ui
