#pragma once

#include <QObject>

class QWidget;

namespace quillmark::bench {

// Counts the paint events that a widget receives, so that a timed run can be
// sure to include a real paint.
class PaintProbe : public QObject {
  public:
    explicit PaintProbe(QWidget& widget);

    int paints() const { return paints_; }

    // Serves the pending events, the box's own repaint among them; paints the
    // widget at once if that did not. Returns whether a paint happened.
    bool paintNow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& widget_;
    int paints_ = 0;
};

} // namespace quillmark::bench
