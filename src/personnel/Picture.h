#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// A photo or album picture: the bytes as stored, in the format its extension names, and the image
// they decode to. Every way of making one checks it, so a picture that reaches a save is an image
// of a known format (JPEG, PNG, BMP, ICO) of at most MaxBytes; a refusal is an EAppError whose
// text is for the user. An empty picture (no image) is "no picture".
class TPicture {
public:
    static constexpr qint64 MaxBytes = 20 * 1024 * 1024;

    TPicture() = default;

    // A picture file, its format read from its content (not its name). Refused, naming the file,
    // when it cannot be read, is larger than MaxBytes (checked before it is read) or holds no
    // picture of a known format.
    static TPicture FromFile(const QString& fileName);
    // Stored bytes in the format the extension names: "未知的图片格式!" when the extension names
    // no known format or the bytes do not decode in it.
    static TPicture FromBytes(const QByteArray& bytes, const QString& ext);
    // An image to be kept in the format the extension names; a null image gives an empty picture.
    static TPicture FromImage(const QImage& image, const QString& ext);

    bool IsEmpty() const { return FImage.isNull(); }
    const QImage& Image() const { return FImage; }
    const QByteArray& Bytes() const { return FBytes; }
    // Lower case with its dot (".jpg"); empty for an empty picture.
    const QString& Ext() const { return FExt; }
    // The same picture in another format: itself when it is in that format already.
    TPicture As(const QString& ext) const;

    // ".jpg" for "JPG", "jpg" or ".Jpg"; ".jpeg" stays ".jpeg".
    static QString NormalExt(const QString& ext);

private:
    static void CheckSize(qint64 bytes, const QString& what);
    QImage FImage;
    QByteArray FBytes;
    QString FExt;
};
