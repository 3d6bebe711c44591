#pragma once
#include <QIODevice>
#include <QString>
#include <memory>
#include <minizip/unzip.h>

// How many unpacked bytes the parts read for one purpose (opening a workbook, reading one sheet) may
// come to together.
struct TUnpackBudget {
    explicit TUnpackBudget(qint64 limit) : Limit(limit), Left(limit) {}
    qint64 Limit;
    qint64 Left;
};

// One part of a zip package, read as it is unpacked, so a parser holds no more of it than it asks
// for. The unpacked bytes count against a budget shared by the parts read for one purpose: a part
// that claims more than is left fails before anything is unpacked, and one that unpacks to more than
// it claims stops there. Failures while reading cannot be thrown through the parser; the read then
// ends, and Failure() says why.
class TZipPart : public QIODevice {
public:
    // The part of that name (compared without case: some writers do not keep the case the workbook
    // refers to), or nullptr when the package has none. Throws EAppError naming the file when the
    // part cannot be opened or claims more than the budget holds.
    static std::unique_ptr<TZipPart> Open(unzFile zip, const QString& fileName, const QString& part, TUnpackBudget& budget);
    ~TZipPart() override;

    bool isSequential() const override { return true; }
    // Empty while everything is in order.
    const QString& Failure() const { return FFailure; }
    // Unpacks what the parser left and checks the size and the checksum; throws EAppError naming the
    // file when they do not match or the read failed.
    void Finish();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TZipPart(unzFile zip, QString fileName, QString part, quint64 declaredSize, TUnpackBudget& budget);
    void Damaged();

    unzFile FZip;
    QString FFileName;
    QString FPart;
    quint64 FDeclaredSize;
    quint64 FRead = 0;
    TUnpackBudget& FBudget;
    bool FEntryOpen = true;
    QString FFailure;
};
