#pragma once
#include <QLabel>

// A label that can act as a link: blue with the hand pointer, red and underlined under the mouse.
class TzqLabel : public QLabel {
    Q_OBJECT
public:
    explicit TzqLabel(QWidget* parent = nullptr);
    explicit TzqLabel(const QString& text, QWidget* parent = nullptr);

    bool LinkMode() const { return FLinkMode; }
    void SetLinkMode(bool on);
    bool Hovered() const { return FHovered; }

Q_SIGNALS:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Paint(const QColor& color, bool underline);

    bool FLinkMode = false;
    bool FHovered = false;
    bool FPressed = false;
};
