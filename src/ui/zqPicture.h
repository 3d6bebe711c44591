#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Reading and writing the pictures of photos and albums: JPEG, PNG, BMP and ICO. Anything else,
// or bytes that do not decode, fails with "未知的图片格式!".
class TzqPicture {
public:
    // The decoder's name for an extension (".jpg", "jpeg", ".PNG", ...), empty when there is none.
    static QByteArray FormatOf(const QString& ext);
    static bool IsKnown(const QString& ext) { return !FormatOf(ext).isEmpty(); }
    static QImage Read(const QByteArray& bytes, const QString& ext);
    static QImage ReadFile(const QString& fileName);
    static QByteArray Write(const QImage& image, const QString& ext);
    // Throws EAppError naming the file when it cannot be written.
    static void WriteFile(const QImage& image, const QString& fileName);
    // The extension of a file name as pictures keep it: a dot and lower case (".jpg").
    static QString ExtOf(const QString& fileName);
    static QString UnknownFormatMessage() { return QStringLiteral("未知的图片格式!"); }
};
