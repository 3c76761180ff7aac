#pragma once

#include <QIcon>

namespace quillmark::ui {

// The program's icon: eight square images, 128 down to 16 pixels.
QIcon appIcon();

} // namespace quillmark::ui
