/*
 * Converts pictures between bytes or files and QImage, choosing the Qt image format from a file
 * extension. ReadFile and WriteFile get the extension from ExtOf and hand off to Read and Write.
 * Read and Write both map the extension through FormatOf and throw EAppError with the
 * unknown-format message when it yields nothing. Failures to open or write a file throw EAppError
 * naming the file.
 */
#include "ui/zqPicture.h"
#include "data/Errors.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

QByteArray TzqPicture::FormatOf(const QString& ext) {
    // Case and one leading dot are dropped, so ".JPG", "jpg" and "Jpeg" all reach the JPEG branch.
    QString e = ext.toLower();
    if (e.startsWith(u'.'))
        e.remove(0, 1);
    if (e == u"jpg" || e == u"jpeg")
        return "JPEG";
    if (e == u"png")
        return "PNG";
    if (e == u"bmp")
        return "BMP";
    if (e == u"ico")
        return "ICO";
    return {};
}

QString TzqPicture::ExtOf(const QString& fileName) {
    // QFileInfo's suffix is the text after the last dot, so "a.b.PNG" gives ".png". A name without
    // a dot gives an empty string, which FormatOf then rejects.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

QImage TzqPicture::Read(const QByteArray& bytes, const QString& ext) {
    const QByteArray format = FormatOf(ext);
    if (format.isEmpty())
        throw EAppError(UnknownFormatMessage());
    QImage image;
    if (!image.loadFromData(bytes, format.constData()))
        throw EAppError(UnknownFormatMessage());
    return image;
}

QImage TzqPicture::ReadFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("不能打开文件 %1: %2").arg(fileName, file.errorString()));
    return Read(file.readAll(), ExtOf(fileName));
}

QByteArray TzqPicture::Write(const QImage& image, const QString& ext) {
    const QByteArray format = FormatOf(ext);
    if (format.isEmpty())
        throw EAppError(UnknownFormatMessage());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw EAppError(writer.errorString());
    return bytes;
}

void TzqPicture::WriteFile(const QImage& image, const QString& fileName) {
    const QByteArray bytes = Write(image, ExtOf(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw EAppError(QStringLiteral("不能写入文件 %1: %2").arg(fileName, file.errorString()));
}
