#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

// The streams of an OLE compound file, the container of Excel 97-2003 workbooks, read straight from
// the file's bytes. The .xls library makes room for whatever a workbook claims as soon as it opens
// it, so the reader looks at the workbook stream itself first. Sector chains are followed with every
// step checked: a damaged or hostile file yields no stream, never a loop or a read past its end.
class TCompoundFile {
public:
    explicit TCompoundFile(const QByteArray& file);

    bool IsValid() const { return FValid; }
    // Every stream whose name is one of the names (without case), in directory order.
    QList<QByteArray> Streams(const QStringList& names) const;

private:
    quint32 Read32(qint64 offset) const;
    QByteArray Sector(quint32 sector) const;
    QList<quint32> Chain(const QList<quint32>& table, quint32 start) const;
    QByteArray ChainBytes(quint32 start, qint64 size) const;
    QByteArray MiniStreamBytes(quint32 start, qint64 size) const;
    bool ReadAllocationTable();
    void ReadDirectory();

    const QByteArray& FFile;
    bool FValid = false;
    int FSectorSize = 512;
    int FMiniSectorSize = 64;
    quint32 FMiniCutoff = 4096;
    QList<quint32> FFat;
    QList<quint32> FMiniFat;
    QByteArray FMiniStream;
    QByteArray FDirectory;
};
