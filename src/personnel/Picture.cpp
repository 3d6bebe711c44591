/*
 * Builds checked pictures. FromFile reads at most one byte past MaxBytes, takes the format from
 * the content and hands the bytes to FromBytes, which decodes them in the named format. FromImage
 * encodes an image, and As converts a picture through FromImage. Each path runs CheckSize on the
 * bytes and leaves the actual reading or writing to TzqPicture. NormalExt keeps every stored
 * extension lower case with its dot.
 */
#include "personnel/Picture.h"
#include "data/Errors.h"
#include "ui/zqPicture.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The extension of the format the content is in, when it is one the pictures are kept in.
QString ExtOfContent(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader(&buffer).format().toLower();
    // Qt reports JPEG as "jpeg", which is mapped to ".jpg"; any other format gets a dot, so "png"
    // becomes ".png".
    const QString ext = format == "jpeg" ? QStringLiteral(".jpg") : u'.' + QString::fromLatin1(format);
    // An unreadable content or a format TzqPicture does not know gives an empty extension.
    return format.isEmpty() || !TzqPicture::IsKnown(ext) ? QString() : ext;
}

double Megabytes(qint64 bytes) { return bytes / (1024.0 * 1024.0); }

} // namespace

QString TPicture::NormalExt(const QString& ext) {
    const QString lower = ext.trimmed().toLower();
    // Empty stays empty, so no bare "." is produced.
    return lower.isEmpty() || lower.startsWith(u'.') ? lower : u'.' + lower;
}

void TPicture::CheckSize(qint64 bytes, const QString& what) {
    if (bytes > MaxBytes)
        throw EAppError(QStringLiteral("%1有 %2 MB, 超过了图片的上限 %3 MB, 不能保存.")
                            .arg(what)
                            .arg(Megabytes(bytes), 0, 'f', 1)
                            .arg(MaxBytes / (1024 * 1024)));
}

TPicture TPicture::FromFile(const QString& fileName) {
    const QString what = QStringLiteral("文件 %1 ").arg(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("不能打开文件 %1: %2").arg(fileName, file.errorString()));
    CheckSize(file.size(), what);
    // Reading MaxBytes + 1 bytes lets the second check catch a file that grew after size() was
    // taken.
    const QByteArray bytes = file.read(MaxBytes + 1);
    CheckSize(bytes.size(), what);
    const QString ext = ExtOfContent(bytes);
    // A decode failure in FromBytes is swallowed, so the user gets the message that names the
    // file.
    try {
        if (!ext.isEmpty())
            return FromBytes(bytes, ext);
    } catch (const EAppError&) {
    }
    throw EAppError(QStringLiteral("文件 %1 不是可以识别的图片(JPEG, PNG, BMP, ICO), 不能保存.").arg(fileName));
}

TPicture TPicture::FromBytes(const QByteArray& bytes, const QString& ext) {
    CheckSize(bytes.size(), QStringLiteral("图片"));
    TPicture picture;
    picture.FExt = NormalExt(ext);
    picture.FImage = TzqPicture::Read(bytes, picture.FExt);
    picture.FBytes = bytes;
    return picture;
}

TPicture TPicture::FromImage(const QImage& image, const QString& ext) {
    if (image.isNull())
        return {};
    TPicture picture;
    picture.FExt = NormalExt(ext);
    picture.FBytes = TzqPicture::Write(image, picture.FExt);
    CheckSize(picture.FBytes.size(), QStringLiteral("图片"));
    picture.FImage = image;
    return picture;
}

TPicture TPicture::As(const QString& ext) const {
    if (IsEmpty())
        return {};
    const QString wanted = NormalExt(ext);
    // Formats are compared rather than extensions, so two extensions of the same format keep the
    // picture and its bytes as they are.
    if (TzqPicture::FormatOf(wanted) == TzqPicture::FormatOf(FExt))
        return *this;
    return FromImage(FImage, wanted);
}
