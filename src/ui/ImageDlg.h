#pragma once
#include "ui/a.h"
#include <QImage>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// The picture dialog "图像": load a picture from a file, write it out, clear it, zoom, and hand
// it to the caller on "确定".
class TImageDlgFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TImageDlgFrm(QWidget* parent = nullptr);

    QImage Picture() const { return FPicture; }
    void SetPicture(const QImage& picture, const QString& ext = {});
    // The loaded file's extension in lower case (".jpg").
    QString Ext() const { return FExt; }
    QLabel* ImageLabel() const { return FImage; }

    // Called with the picture on "确定": true closes the dialog with OK, false keeps it open
    // (the callback has said why). Without one "确定" closes with OK.
    std::function<bool(const QImage&, const QString& ext)> OnAccept;

    void LoadClick();
    void SaveClick();
    void ClearClick();
    void ZoomInClick() { Zoom(10); }
    void ZoomOutClick() { Zoom(-10); }
    void OkClick();

    static QString FileFilter();

private:
    void Zoom(int step);
    void ShowPicture();

    QImage FPicture;
    QString FExt;
    QScrollArea* FScroll;
    QLabel* FImage;
};
