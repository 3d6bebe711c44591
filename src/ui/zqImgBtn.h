#pragma once
#include <QAbstractButton>
#include <QPixmap>

// A picture button: a normal and a highlighted picture (files "Z"+code+"A" and "Z"+code+"B" beside
// the program), the highlighted one shown while the mouse is over it when hovering is on. It is a real
// button: Space, Enter and assistive tools press it, its hint's title is its name, and disabled it is
// drawn greyed and does not highlight.
class TzqImgBtn : public QAbstractButton {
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
    // The picture shown now.
    const QPixmap& Picture() const { return FHighlighted && !FHighlight.isNull() ? FHighlight : FNormal; }
    QString Hint() const { return FHint; }
    // A title, a blank line and a description ("\r\n" between them).
    void SetHint(const QString& hint);

    QSize sizeHint() const override;

Q_SIGNALS:
    void Clicked();
    void Entered(const QString& hint);
    void Left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString FCode;
    QPixmap FNormal;
    QPixmap FHighlight;
    QPixmap FGreyed;
    QString FHint;
    bool FHover = true;
    bool FHighlighted = false;
};
