/*
 * Finds one entry of a minizip package by name and serves it as a sequential, read-only QIODevice,
 * so a parser pulls unpacked bytes in pieces. Open checks the entry's declared size against what
 * the shared TUnpackBudget has left before opening it. readData charges each chunk to that budget
 * and stops at the declared size. Read failures are kept as a message instead of thrown. Finish,
 * called once the parser is done, drains the rest, closes the entry and turns any failure or short
 * read into an EAppError.
 */
#include "data/ZipPart.h"
#include "data/SheetCells.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

std::unique_ptr<TZipPart> TZipPart::Open(unzFile zip, const QString& fileName, const QString& part, TUnpackBudget& budget) {
    unz_file_info64 info{};
    int result = unzGoToFirstFile(zip);
    // Walks the entries in package order. On a match the loop leaves result at UNZ_OK with info
    // describing that entry; with no match it ends at UNZ_END_OF_LIST_OF_FILE.
    for (; result == UNZ_OK; result = unzGoToNextFile(zip)) {
        // The first call passes no buffer and only learns size_filename, so the name buffer below
        // is sized exactly.
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            FailWorkbookFile(fileName, QStringLiteral("压缩包已损坏"));
        QByteArray name(qsizetype(info.size_filename), Qt::Uninitialized);
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), info.size_filename, nullptr, 0, nullptr, 0) != UNZ_OK)
            FailWorkbookFile(fileName, QStringLiteral("压缩包已损坏"));
        if (QString::fromUtf8(name).compare(part, Qt::CaseInsensitive) == 0)
            break;
    }
    if (result == UNZ_END_OF_LIST_OF_FILE)
        return nullptr;
    if (result != UNZ_OK)
        FailWorkbookFile(fileName, QStringLiteral("压缩包已损坏"));
    // Checked before anything is unpacked. With the 64 MiB limit and 10 MiB left, a part declaring
    // 12 MiB fails here, and the message gives 64 and the part name.
    if (info.uncompressed_size > quint64(budget.Left))
        FailWorkbookFile(fileName, QStringLiteral("压缩包中的内容解压后超过 %1 MB(在 %2 处)，文件可能已损坏")
                                       .arg(budget.Limit / kMiB)
                                       .arg(part));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        FailWorkbookFile(fileName, QStringLiteral("无法解压 %1").arg(part));
    // The device holds a reference to the budget, so the budget must outlive it. The entry counts
    // as open from here, and the destructor closes it if Finish never ran.
    std::unique_ptr<TZipPart> device(new TZipPart(zip, fileName, part, info.uncompressed_size, budget));
    device->open(QIODevice::ReadOnly);
    return device;
}

TZipPart::TZipPart(unzFile zip, QString fileName, QString part, quint64 declaredSize, TUnpackBudget& budget)
    : FZip(zip), FFileName(std::move(fileName)), FPart(std::move(part)), FDeclaredSize(declaredSize), FBudget(budget) {}

TZipPart::~TZipPart() {
    if (FEntryOpen)
        unzCloseCurrentFile(FZip);
}

void TZipPart::Damaged() {
    if (FFailure.isEmpty())
        FFailure = QStringLiteral("压缩包中的 %1 已损坏").arg(FPart);
}

qint64 TZipPart::readData(char* data, qint64 maxSize) {
    if (!FFailure.isEmpty() || !FEntryOpen)
        return -1;
    // At most 1 MiB per call, so the qint64 request always fits the unsigned count minizip takes.
    const int count = unzReadCurrentFile(FZip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
    if (count < 0) {
        Damaged();
        return -1;
    }
    // The declared size is what the budget was checked against, so nothing may run past it.
    if (FRead + quint64(count) > FDeclaredSize) {
        Damaged();
        return -1;
    }
    FRead += quint64(count);
    FBudget.Left -= count;
    return count;
}

void TZipPart::Finish() {
    // The remainder goes through readData, so it is still charged to the budget and held to the
    // declared size.
    char rest[65536];
    while (FFailure.isEmpty() && readData(rest, sizeof rest) > 0) {
    }
    if (!FFailure.isEmpty())
        FailWorkbookFile(FFileName, FFailure);
    // Cleared before closing, so the destructor never closes the entry a second time, even when
    // the check below throws.
    FEntryOpen = false;
    // The checksum is only compared once the whole part has been read, so a short part counts as damaged.
    if (unzCloseCurrentFile(FZip) != UNZ_OK || FRead != FDeclaredSize)
        FailWorkbookFile(FFileName, QStringLiteral("压缩包中的 %1 已损坏").arg(FPart));
}
