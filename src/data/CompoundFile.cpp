/*
 * Reads named streams out of an OLE compound file held in memory. The constructor checks the
 * signature and header sizes, builds the allocation table, then reads the directory, the mini
 * allocation table and the mini stream, and sets FValid once a directory of at least one entry has
 * been read. Streams then walks the directory entries and copies each named stream, either from
 * full sectors through the allocation table or from the mini stream through the mini table. Every
 * chain goes through Chain and every sector through Sector, and both return nothing rather than
 * step outside the data. FFile is a reference, so the byte array must outlive the object.
 */
#include "data/CompoundFile.h"
#include <QtEndian>

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr int kHeaderTableEntries = 109;
constexpr int kEntrySize = 128;
constexpr int kStreamEntry = 2;
const QByteArray kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

// A file without the signature, or shorter than one 512-byte header, leaves FValid false.
TCompoundFile::TCompoundFile(const QByteArray& file) : FFile(file) {
    if (!FFile.startsWith(kSignature) || FFile.size() < 512)
        return;
    const int sectorShift = qFromLittleEndian<quint16>(FFile.constData() + 0x1E);
    const int miniShift = qFromLittleEndian<quint16>(FFile.constData() + 0x20);
    // The sector size is limited to 512 through 65536 bytes, and the mini sector size to at least
    // 64 bytes and less than one sector, so the shifts below cannot overflow.
    if (sectorShift < 9 || sectorShift > 16 || miniShift < 6 || miniShift >= sectorShift)
        return;
    FSectorSize = 1 << sectorShift;
    FMiniSectorSize = 1 << miniShift;
    // Streams smaller than this cutoff are read from the mini stream in Streams.
    FMiniCutoff = Read32(0x38);
    if (!ReadAllocationTable())
        return;
    // A size of -1 keeps the whole directory chain with no cut.
    FDirectory = ChainBytes(Read32(0x30), -1);
    if (FDirectory.size() < kEntrySize)
        return;
    FMiniFat.clear();
    const QByteArray miniFat = ChainBytes(Read32(0x3C), -1);
    // Any trailing bytes fewer than four are dropped.
    for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
        FMiniFat << qFromLittleEndian<quint32>(miniFat.constData() + i);
    // The root entry's stream holds the small streams.
    FMiniStream = ChainBytes(qFromLittleEndian<quint32>(FDirectory.constData() + 0x74),
                             qint64(qFromLittleEndian<quint32>(FDirectory.constData() + 0x78)));
    // This is reached even when the mini table or the mini stream came back empty; streams below
    // the cutoff then read as empty.
    FValid = true;
}

quint32 TCompoundFile::Read32(qint64 offset) const {
    // A read past the end returns kEndOfChain, so a truncated header ends a chain instead of
    // reading outside the file.
    if (offset < 0 || offset + 4 > FFile.size())
        return kEndOfChain;
    return qFromLittleEndian<quint32>(FFile.constData() + offset);
}

QByteArray TCompoundFile::Sector(quint32 sector) const {
    // The header takes the first sector-sized block, so sector n starts at (n + 1) times the
    // sector size: with 512-byte sectors, sector 3 starts at 2048. A sector that does not fit
    // whole in the file gives an empty array.
    const qint64 offset = (qint64(sector) + 1) * FSectorSize;
    if (offset + FSectorSize > FFile.size())
        return {};
    return FFile.mid(offset, FSectorSize);
}

// The allocation table's sectors are listed in the header, then in a chain of further list sectors.
bool TCompoundFile::ReadAllocationTable() {
    // The file's sector count bounds both the claimed table size and the length of the list chain.
    const qint64 sectorsInFile = FFile.size() / FSectorSize;
    const quint32 tableSectors = Read32(0x2C);
    if (tableSectors > sectorsInFile)
        return false;
    QList<quint32> tableList;
    for (int i = 0; i < kHeaderTableEntries && quint32(tableList.size()) < tableSectors; ++i)
        tableList << Read32(0x4C + 4 * i);
    quint32 listSector = Read32(0x44);
    for (qint64 steps = 0; listSector != kEndOfChain && listSector != kFreeSector && quint32(tableList.size()) < tableSectors;
         ++steps) {
        const QByteArray list = Sector(listSector);
        // More steps than the file has sectors can only come from a cycle in the list chain.
        if (list.isEmpty() || steps > sectorsInFile)
            return false;
        // Each list sector holds one sector size divided by four, minus one, table entries, and
        // its last four bytes name the next list sector: 127 entries with 512-byte sectors.
        const int entries = FSectorSize / 4 - 1;
        for (int i = 0; i < entries && quint32(tableList.size()) < tableSectors; ++i)
            tableList << qFromLittleEndian<quint32>(list.constData() + 4 * i);
        listSector = qFromLittleEndian<quint32>(list.constData() + 4 * entries);
    }
    // Each table sector adds one sector size divided by four entries; a single unreadable sector
    // fails the whole table.
    for (const quint32 sector : std::as_const(tableList)) {
        const QByteArray table = Sector(sector);
        if (table.isEmpty())
            return false;
        for (int i = 0; i < FSectorSize; i += 4)
            FFat << qFromLittleEndian<quint32>(table.constData() + i);
    }
    return !FFat.isEmpty();
}

// The sectors of a chain; empty when it leaves the table or runs in a circle.
QList<quint32> TCompoundFile::Chain(const QList<quint32>& table, quint32 start) const {
    QList<quint32> sectors;
    // A sector outside the table, or more steps than the table has entries, which only a cycle can
    // cause, makes the whole chain empty.
    for (quint32 sector = start; sector != kEndOfChain; sector = table[sector]) {
        if (sector >= quint32(table.size()) || sectors.size() >= table.size())
            return {};
        sectors << sector;
    }
    return sectors;
}

// A chain's bytes, cut to size when a size is given (a stream's bytes end before its last sector does).
QByteArray TCompoundFile::ChainBytes(quint32 start, qint64 size) const {
    // With a size, reading stops once enough bytes are gathered and is cut to it: size 1000 with
    // 512-byte sectors reads two sectors, 1024 bytes, and keeps 1000. A chain shorter than the
    // size gives fewer bytes.
    QByteArray bytes;
    for (const quint32 sector : Chain(FFat, start)) {
        const QByteArray data = Sector(sector);
        if (data.isEmpty())
            return {};
        bytes += data;
        if (size >= 0 && bytes.size() >= size)
            break;
    }
    return size >= 0 ? bytes.left(size) : bytes;
}

QByteArray TCompoundFile::MiniStreamBytes(quint32 start, qint64 size) const {
    QByteArray bytes;
    for (const quint32 sector : Chain(FMiniFat, start)) {
        // Mini sector numbers are offsets into FMiniStream, not into the file; one out-of-range
        // mini sector empties the result.
        const qint64 offset = qint64(sector) * FMiniSectorSize;
        if (offset + FMiniSectorSize > FMiniStream.size())
            return {};
        bytes += FMiniStream.mid(offset, FMiniSectorSize);
        if (bytes.size() >= size)
            break;
    }
    return bytes.left(size);
}

QList<QByteArray> TCompoundFile::Streams(const QStringList& names) const {
    QList<QByteArray> streams;
    if (!FValid)
        return streams;
    for (qsizetype entry = 0; entry + kEntrySize <= FDirectory.size(); entry += kEntrySize) {
        const char* data = FDirectory.constData() + entry;
        // The name length is capped at 64 bytes, so the name read stays inside its 128-byte entry.
        const int nameBytes = std::min<int>(qFromLittleEndian<quint16>(data + 0x40), 64);
        // Only entries of type kStreamEntry with a name of at least 2 bytes are considered.
        if (data[0x42] != kStreamEntry || nameBytes < 2)
            continue;
        QString name;
        // The stated length counts a terminating UTF-16 unit, which the i + 2 bound leaves out:
        // "Book" stored in 10 bytes gives 4 characters.
        for (int i = 0; i + 2 < nameBytes; i += 2)
            name += QChar(qFromLittleEndian<quint16>(data + i));
        if (!names.contains(name, Qt::CaseInsensitive))
            continue;
        const quint32 start = qFromLittleEndian<quint32>(data + 0x74);
        // A claimed size is capped at the size of the file itself.
        const qint64 size = std::min<qint64>(qFromLittleEndian<quint32>(data + 0x78), FFile.size());
        // With the cutoff at 4096, a 100-byte stream comes from the mini stream and a 5000-byte
        // stream from full sectors.
        streams << (size < FMiniCutoff ? MiniStreamBytes(start, size) : ChainBytes(start, size));
    }
    return streams;
}
