#pragma once

// The designer's label at true size: a picture the window paints, and while
// an object is dragged the focus rectangle where it would land, drawn over
// the picture without painting the label again.

#include <QImage>
#include <QRect>
#include <QWidget>

class TLabelSurface final : public QWidget {
    Q_OBJECT
public:
    explicit TLabelSurface(QWidget* parent = nullptr);

    // The label's picture; the widget takes its size.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    // The drag's focus rectangle; an empty one hides it.
    void SetFocusRect(const QRect& rect);
    QRect FocusRect() const { return m_focus; }

signals:
    void Pressed(QPoint at, Qt::MouseButton button);
    void Moved(QPoint at);
    void Released(QPoint at, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QRect m_focus;
};
