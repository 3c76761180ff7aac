#include "ui/app_icon.h"

#include "ui/icon_sizes.h"

#include <QPixmap>
#include <QString>

namespace quillmark::ui {

QIcon appIcon() {
    QIcon icon;
    for (const int size : kIconSizes) {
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
