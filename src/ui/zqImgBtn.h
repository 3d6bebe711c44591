#pragma once
#include <QLabel>
#include <QPixmap>

// A picture button: a normal and a highlighted picture (files "Z"+code+"A" and "Z"+code+"B" beside
// the program), the highlighted one shown while the mouse is over it when hovering is on.
class TzqImgBtn : public QLabel {
    Q_OBJECT
public:
    explicit TzqImgBtn(QWidget* parent = nullptr);

    // Reads both pictures of the code from the folder; throws EAppError with the reason.
    void LoadPictures(const QString& code, const QString& folder);
    QString Code() const { return FCode; }
    void SetHover(bool hover) { FHover = hover; }
    bool Hover() const { return FHover; }
    void ShowNormal();
    void ShowHighlighted();
    bool IsHighlighted() const { return FHighlighted; }
    QString Hint() const { return FHint; }
    void SetHint(const QString& hint);

Q_SIGNALS:
    void Clicked();
    void Entered(const QString& hint);
    void Left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString FCode;
    QPixmap FNormal;
    QPixmap FHighlight;
    QString FHint;
    bool FHover = true;
    bool FHighlighted = false;
    bool FPressed = false;
};
