/*
 * Builds workbook files in memory for tests. Spreadsheet packages go from SheetPackage's named
 * parts through ZipBytes to ZipPartBytes, which writes them with minizip into a temporary file and
 * reads the bytes back. A part with a declared size is stored raw, under that size and its
 * computed CRC, instead of its real size. Legacy workbooks are made in two steps:
 * BiffWorkbookStream lays out the globals and sheet records, then CompoundFile wraps that stream
 * in a compound file container. Xml, Relationships and Inline produce the texts the package parts
 * hold.
 */
#include "support/WorkbookFixtures.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstring>
#include <minizip/zip.h>
#include <stdexcept>

namespace {

// Bitwise CRC-32 over the reflected polynomial, needed because a raw close takes the checksum from
// the caller. The value 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
// the polynomial is XORed in only on a set bit.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// minizip writes to a file only, so the package goes through a temporary one. A package that could not
// be written fails the test here rather than passing later as a "damaged" file.
} // namespace

QByteArray ZipPartBytes(const QList<TPart>& parts) {
    QTemporaryFile file;
    if (!file.open())
        throw std::runtime_error("no temporary file for the package");
    // APPEND_STATUS_CREATE writes a new archive over the empty file QTemporaryFile made; a null
    // handle marks the whole package as not written.
    zipFile zip = zipOpen64(QFile::encodeName(file.fileName()).constData(), APPEND_STATUS_CREATE);
    bool written = zip != nullptr;
    for (const TPart& part : parts) {
        if (!written)
            break;
        const QByteArray name = part.Name.toUtf8();
        // In raw mode the part is opened with method 0 and raw flag 1, so its bytes go in as they
        // are, and the close below records DeclaredSize as the uncompressed size: ten bytes
        // declared as 1000000000 make an entry that claims a gigabyte.
        const bool raw = part.DeclaredSize.has_value();
        zip_fileinfo info{};
        written = zipOpenNewFileInZip2_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          raw ? 0 : Z_DEFLATED, raw ? 0 : Z_DEFAULT_COMPRESSION, raw ? 1 : 0,
                                          0) == ZIP_OK &&
                  zipWriteInFileInZip(zip, part.Data.constData(), unsigned(part.Data.size())) == ZIP_OK;
        // The close runs even after a failed open or write, and its result is ANDed into written.
        if (raw)
            written = zipCloseFileInZipRaw64(zip, *part.DeclaredSize, Crc32(part.Data)) == ZIP_OK && written;
        else
            written = zipCloseFileInZip(zip) == ZIP_OK && written;
    }
    // zipClose writes the central directory, and its failure also fails the package.
    if (zip && zipClose(zip, nullptr) != ZIP_OK)
        written = false;
    // Reads the package back by name through a second QFile; the temporary file is removed when
    // file goes out of scope after the return value is built.
    QFile back(file.fileName());
    if (!written || !back.open(QIODevice::ReadOnly))
        throw std::runtime_error("the package could not be written");
    return back.readAll();
}

// Every part here is deflated and carries its true size.
QByteArray ZipBytes(const TParts& parts) {
    QList<TPart> plain;
    for (const auto& [name, data] : parts)
        plain << TPart{name, data, std::nullopt};
    return ZipPartBytes(plain);
}

// The multi-argument arg fills %1, %2 and %3 in one pass, so a % sequence inside inner is not
// substituted again. extraNamespaces lands inside the root's start tag after the default
// namespace: Xml("sst", "<si/>") gives <sst xmlns='…'><si/></sst> after the declaration.
QByteArray Xml(const QString& root, const QString& inner, const QString& extraNamespaces) {
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>"
                          "<%1 xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'%3>%2</%1>")
        .arg(root, inner, extraNamespaces)
        .toUtf8();
}

// Each entry needs three space-separated fields, so a target cannot hold a space: "rId1 worksheet
// worksheets/sheet1.xml" becomes Id rId1, a type ending in /worksheet, and Target
// worksheets/sheet1.xml.
QByteArray Relationships(const QStringList& entries) {
    QString inner;
    for (const QString& entry : entries) {
        const QStringList fields = entry.split(u' '); // id kind target
        inner += QStringLiteral("<Relationship Id='%1' Type='http://schemas.openxmlformats.org/"
                                "officeDocument/2006/relationships/%2' Target='%3'/>")
                     .arg(fields[0], fields[1], fields[2]);
    }
    return QStringLiteral(
               "<?xml version='1.0' encoding='UTF-8'?><Relationships "
               "xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>%1</Relationships>")
        .arg(inner)
        .toUtf8();
}

const QString RelationshipsNamespace =
    QStringLiteral(" xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'");

// The sheet is always rId1, while rId2 and rId3 are listed only when shared strings or styles are
// given; their targets are relative to xl/. The workbook needs RelationshipsNamespace because its
// sheet element uses r:id, and date1904 adds a workbookPr element. The worksheet also binds the
// main namespace to the prefix x, so sheetData may use x:-prefixed elements.
TParts SheetPackage(const QString& sheetData, const QString& sharedStrings, const QString& styles, bool date1904) {
    QStringList workbookRels{QStringLiteral("rId1 worksheet worksheets/sheet1.xml")};
    TParts parts;
    if (!sharedStrings.isEmpty()) {
        workbookRels << QStringLiteral("rId2 sharedStrings sharedStrings.xml");
        parts << qMakePair(QStringLiteral("xl/sharedStrings.xml"), Xml(QStringLiteral("sst"), sharedStrings));
    }
    if (!styles.isEmpty()) {
        workbookRels << QStringLiteral("rId3 styles styles.xml");
        parts << qMakePair(QStringLiteral("xl/styles.xml"), Xml(QStringLiteral("styleSheet"), styles));
    }
    const QString workbookPr = date1904 ? QStringLiteral("<workbookPr date1904='1'/>") : QString();
    parts << qMakePair(QStringLiteral("_rels/.rels"),
                       Relationships({QStringLiteral("rId1 officeDocument xl/workbook.xml")}))
          << qMakePair(QStringLiteral("xl/workbook.xml"),
                       Xml(QStringLiteral("workbook"),
                           workbookPr + QStringLiteral(
                                            "<sheets><sheet name='数据' sheetId='1' r:id='rId1'/></sheets>"),
                           RelationshipsNamespace))
          << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"), Relationships(workbookRels))
          << qMakePair(
                 QStringLiteral("xl/worksheets/sheet1.xml"),
                 Xml(QStringLiteral("worksheet"), QStringLiteral("<sheetData>%1</sheetData>").arg(sheetData),
                     QStringLiteral(" xmlns:x='http://schemas.openxmlformats.org/spreadsheetml/2006/main'")));
    return parts;
}

// The text goes in without escaping, so callers pass text that is already valid markup.
QString Inline(const QString& text) {
    return QStringLiteral("<c t='inlineStr'><is><t>%1</t></is></c>").arg(text);
}

namespace {

void Put16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void Put32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// Copies the double's bits with memcpy and writes them little-endian.
void PutDouble(QByteArray& bytes, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char raw[8];
    qToLittleEndian(bits, raw);
    bytes.append(raw, 8);
}

// Writes UTF-16 code units little-endian, with no length and no terminator.
QByteArray Utf16(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text)
        Put16(bytes, c.unicode());
    return bytes;
}

// A record is its type, then its body length as 16 bits, then the body, so the length field holds
// only bodies under 65536 bytes.
QByteArray Record(quint16 type, const QByteArray& body) {
    QByteArray record;
    Put16(record, type);
    Put16(record, quint16(body.size()));
    return record + body;
}

// Starts a substream; callers pass 0x0005 for the workbook globals and 0x0010 for each sheet.
QByteArray Bof(quint16 kind) {
    QByteArray body;
    Put16(body, 0x0600); // BIFF8
    Put16(body, kind);
    Put16(body, 0x0DBB);
    Put16(body, 0x07CC);
    Put32(body, 0);
    Put32(body, 0x06);
    return Record(0x0809, body);
}



} // namespace

// Lays out the globals first, with one sheet entry per sheet whose offset is still zero, then
// appends each sheet and patches its entry with where that sheet starts. Strings from every sheet
// go into one table, in the order first seen and without repeats: cells "a", "b", "a" give the
// table [a, b], and the third cell gets index 0.
QByteArray BiffWorkbookStream(const QList<TXlsSheet>& sheets, std::optional<quint32> claimedStrings) {
    QStringList strings;
    for (const TXlsSheet& sheet : sheets)
        for (const TXlsCell& cell : sheet.Cells)
            if (cell.Value.typeId() == QMetaType::QString && !strings.contains(cell.Value.toString()))
                strings << cell.Value.toString();

    QByteArray globals = Bof(0x0005);
    QByteArray codePage;
    Put16(codePage, 1200);
    globals += Record(0x0042, codePage);
    // The second value in each cell record picks one of these styles: 0 for strings and numbers, 1
    // for dates, 2 for date-times.
    for (const quint16 format : {0, 14, 22}) { // cell styles 0, 1 and 2: general, date, date and time
        QByteArray xf;
        Put16(xf, 0);
        Put16(xf, format);
        xf += QByteArray(16, '\0');
        globals += Record(0x00E0, xf);
    }
    QList<qsizetype> positionOffsets;
    for (const TXlsSheet& sheet : sheets) {
        QByteArray body;
        Put32(body, 0); // stream offset of the sheet's BOF, filled in below
        body += QByteArray("\0\0", 2);
        // The name's length goes in one byte, so sheet names must stay under 256 characters; the
        // byte 1 precedes the UTF-16 name, as it does before each string in the table below.
        body += char(sheet.Name.size());
        body += char(1);
        body += Utf16(sheet.Name);
        // The placeholder sits 4 bytes into its record, past the type and length, so the patch
        // below lands on it.
        positionOffsets << globals.size() + 4;
        globals += Record(0x0085, body);
    }
    QByteArray sst;
    // Both counts are the real string count unless claimedStrings is given; claiming 1000000 over
    // two strings makes a table that claims far more than it holds.
    Put32(sst, claimedStrings.value_or(quint32(strings.size())));
    Put32(sst, claimedStrings.value_or(quint32(strings.size())));
    for (const QString& text : strings) {
        Put16(sst, quint16(text.size()));
        sst += char(1);
        sst += Utf16(text);
    }
    globals += Record(0x00FC, sst) + Record(0x000A, {});

    QByteArray stream = globals;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // At this point stream ends where this sheet's BOF is about to go, so the first sheet's
        // offset equals the size of the globals.
        qToLittleEndian(quint32(stream.size()), stream.data() + positionOffsets[i]);
        int rows = 0;
        int columns = 0;
        QByteArray cells;
        for (const TXlsCell& cell : sheets[i].Cells) {
            // The sheet's extent is one past its largest row and column: cells at (0,0) and (4,2)
            // give 5 rows and 3 columns, and a sheet without cells gives 0 and 0.
            rows = std::max(rows, cell.Row + 1);
            columns = std::max(columns, cell.Column + 1);
            QByteArray body;
            Put16(body, quint16(cell.Row));
            Put16(body, quint16(cell.Column));
            // Dates become day counts from 1899-12-30, so 2000-01-01 is 36526.
            const QDate epoch(1899, 12, 30);
            switch (cell.Value.typeId()) {
            case QMetaType::QString:
                Put16(body, 0);
                // A string cell holds its index in the shared table built above.
                Put32(body, quint32(strings.indexOf(cell.Value.toString())));
                cells += Record(0x00FD, body);
                break;
            case QMetaType::QDate:
                Put16(body, 1);
                PutDouble(body, double(epoch.daysTo(cell.Value.toDate())));
                cells += Record(0x0203, body);
                break;
            case QMetaType::QDateTime: {
                const QDateTime stamp = cell.Value.toDateTime();
                Put16(body, 2);
                // The time adds a fraction of the 86400000 milliseconds in a day, so 2000-01-01
                // 12:00 gives 36526.5. Date and time are taken as the value holds them, with no
                // zone conversion.
                PutDouble(body, double(epoch.daysTo(stamp.date())) +
                                    stamp.time().msecsSinceStartOfDay() / 86400000.0);
                cells += Record(0x0203, body);
                break;
            }
            default:
                Put16(body, 0);
                PutDouble(body, cell.Value.toDouble());
                cells += Record(0x0203, body);
            }
        }
        QByteArray dimensions;
        Put32(dimensions, 0);
        Put32(dimensions, quint32(rows));
        Put16(dimensions, 0);
        Put16(dimensions, quint16(columns));
        Put16(dimensions, 0);
        // Each sheet is its own substream: start, extent, cells, end.
        stream += Bof(0x0010) + Record(0x0200, dimensions) + cells + Record(0x000A, {});
    }
    return stream;
}

namespace {

// Builds one 128-byte directory entry. It holds the UTF-16 name padded or cut to 64 bytes, the
// name's byte length with its terminator ("Workbook" gives 18, an empty name 0), the type, the
// color, no siblings, the given child, 36 zero bytes, the first sector and the size.
QByteArray DirectoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray entry = Utf16(name);
    entry.resize(64, '\0');
    Put16(entry, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    entry += char(type);
    entry += char(type == 0 ? 0 : 1); // black
    Put32(entry, 0xFFFFFFFF);
    Put32(entry, 0xFFFFFFFF);
    Put32(entry, child);
    entry += QByteArray(16 + 4 + 16, '\0'); // class id, state, times
    Put32(entry, start);
    Put32(entry, size);
    Put32(entry, 0);
    return entry;
}

} // namespace

// Sector 0 holds the allocation table, sector 1 the directory, the stream follows. Streams under 4096
// bytes belong in the mini stream, so the stream is padded up to that size instead.
QByteArray CompoundFile(const QString& streamName, QByteArray stream) {
    if (stream.size() < 4096)
        stream.resize(4096, '\0');
    const quint32 streamSize = quint32(stream.size());
    // streamSize is taken after the 4096-byte padding but before rounding to sectors, so a
    // 100-byte stream is declared as 4096, and a 5000-byte one is declared as 5000 while filling
    // 10 sectors.
    const quint32 sectors = (streamSize + 511) / 512;
    stream.resize(sectors * 512, '\0');

    QByteArray file("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file += QByteArray(16, '\0');
    for (const quint16 value : {0x003E, 0x0003, 0xFFFE, 9, 6})
        Put16(file, value);
    file += QByteArray(6, '\0');
    for (const quint32 value : {0u, 1u, 1u, 0u, 4096u, 0xFFFFFFFEu, 0u, 0xFFFFFFFEu, 0u})
        Put32(file, value);
    Put32(file, 0); // the allocation table's own sector
    // The header's list of table sectors has 109 slots, and only the first is used.
    for (int i = 1; i < 109; ++i)
        Put32(file, 0xFFFFFFFF);

    // Entry 0 marks sector 0 as the table itself, and entry 1 ends the directory's one-sector
    // chain. Each stream sector at file sector i+2 links to i+3 until the last, which ends the
    // chain. One table sector holds 128 entries, so the stream may use at most 126 sectors.
    QByteArray table;
    Put32(table, 0xFFFFFFFD);
    Put32(table, 0xFFFFFFFE);
    for (quint32 i = 0; i < sectors; ++i)
        Put32(table, i + 1 < sectors ? i + 3 : 0xFFFFFFFE);
    while (table.size() < 512)
        Put32(table, 0xFFFFFFFF);

    // Four 128-byte entries fill the directory sector: the root with the stream as its child, the
    // stream starting at sector 2, and two empty entries.
    const QByteArray directory = DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                                 DirectoryEntry(streamName, 2, 0xFFFFFFFF, 2, streamSize) +
                                 DirectoryEntry({}, 0, 0xFFFFFFFF, 0, 0) +
                                 DirectoryEntry({}, 0, 0xFFFFFFFF, 0, 0);
    // The 512-byte header is followed by sector 0 (the table), sector 1 (the directory) and the
    // stream from sector 2 on.
    return file + table + directory + stream;
}
