#pragma once

#include <QLabel>

namespace quillmark::ui {

// A label with a click event: a press and release of the left mouse button
// over it.
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    // A click from elsewhere than the mouse: assistive technology pressing it.
    void click() { Q_EMIT clicked(); }

  Q_SIGNALS:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

} // namespace quillmark::ui
