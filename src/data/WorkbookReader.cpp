#include "data/WorkbookReader.h"
#include "data/CompoundFile.h"
#include "data/Errors.h"
#include "data/SheetCells.h"
#include "data/ZipPart.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <memory>
#include <minizip/unzip.h>
#include <optional>

// One relationship of a package part: its type URI and where its target lies.
struct TRelationship {
    QString Type;
    QString Target;
};

namespace {

constexpr qint64 kMiB = 1024 * 1024;

[[noreturn]] void FailFile(const QString& fileName, const QString& reason) { FailWorkbookFile(fileName, reason); }

// ---- values ----

QVariant TextValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A whole day reads as QDate, anything with a time of day as QDateTime.
QVariant DateValue(const QDate& date, const QTime& time) {
    if (!time.isValid() || time == QTime(0, 0))
        return date;
    return QDateTime(date, time);
}

// Excel counts days from its epoch. The 1900 system treats 1900 as a leap year, so serials before
// 1 March 1900 (61) are one day ahead of the calendar; the 1904 system has no such day.
QVariant SerialToDate(double serial, bool date1904) {
    constexpr double LastSerial = 2958466; // 10000-01-01 in the 1900 system
    constexpr qint64 MSecsPerDay = 86400000;
    if (!std::isfinite(serial) || serial < 0 || serial >= LastSerial)
        return serial;
    const qint64 msecs = std::llround(serial * MSecsPerDay);
    const qint64 days = msecs / MSecsPerDay;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs % MSecsPerDay));
    QDate epoch;
    if (date1904)
        epoch = QDate(1904, 1, 1);
    else
        epoch = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return DateValue(epoch.addDays(days), time);
}

// Whether a number format shows a date or a time: a day, month, year, hour or second token outside
// quoted text, [..] sections (colours, locales, elapsed-time brackets) and escaped or padding characters.
bool IsDateFormatCode(const QString& code) {
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (QStringView(u"yYmMdDhHsS").contains(c)) {
            return true;
        }
    }
    return false;
}

bool IsBuiltInDateFormat(int id) {
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 are the date formats Chinese and other East Asian
    // versions of Excel write without spelling out the format code.
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) ||
           (id >= 50 && id <= 58);
}

// ---- .xlsx ----

// Text in the package may carry _xHHHH_ escapes for characters XML cannot hold (such as _x000D_).
QString DecodeEscapes(const QString& text) {
    if (!text.contains(u"_x"))
        return text;
    const auto isHex = [](QChar c) { return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' &&
            std::all_of(text.begin() + i + 2, text.begin() + i + 6, isHex)) {
            out += QChar(text.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text of an <si> or <is> element: plain <t>, or the <t> of every rich-text run. Phonetic guides
// (<rPh>) are left out; they hold the reading of the text, not the text.
QString ReadRichText(QXmlStreamReader& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return DecodeEscapes(text);
}

// "AB12" gives column 27 and row 11, both counted from 0; a reference without a row number leaves row
// at -1. False when the reference is not one.
bool ParseCellReference(QStringView reference, int& column, int& row) {
    qsizetype i = 0;
    int letters = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return false;
        letters = letters * 26 + (c - u'A' + 1);
        if (letters > TSheetCells::MaxColumns)
            return false;
    }
    if (letters == 0)
        return false;
    int number = 0;
    for (qsizetype j = i; j < reference.size(); ++j) {
        if (!reference[j].isDigit())
            return false;
        number = number * 10 + reference[j].digitValue();
        if (number > TSheetCells::MaxRows)
            return false;
    }
    if (i < reference.size() && number == 0)
        return false;
    column = letters - 1;
    row = number - 1;
    return true;
}


// The package is unzipped straight from the bytes already in memory, through these file functions.
struct TMemoryStream {
    const QByteArray* Data = nullptr;
    ZPOS64_T Position = 0;
};

voidpf ZCALLBACK MemoryOpen(voidpf opaque, const void*, int mode) {
    return (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ ? opaque : nullptr;
}

uLong ZCALLBACK MemoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* memory = static_cast<TMemoryStream*>(stream);
    const uLong count = uLong(std::min<ZPOS64_T>(size, ZPOS64_T(memory->Data->size()) - memory->Position));
    std::memcpy(buffer, memory->Data->constData() + memory->Position, count);
    memory->Position += count;
    return count;
}

uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK MemoryTell(voidpf, voidpf stream) {
    return static_cast<TMemoryStream*>(stream)->Position;
}

long ZCALLBACK MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* memory = static_cast<TMemoryStream*>(stream);
    const ZPOS64_T size = ZPOS64_T(memory->Data->size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = memory->Position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    // Offsets in a damaged directory may point anywhere; past the end there is nothing to read.
    if (offset > size - base)
        return -1;
    memory->Position = base + offset;
    return 0;
}

int ZCALLBACK MemoryClose(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK MemoryError(voidpf, voidpf) {
    return 0;
}

using TZipHandle = std::unique_ptr<void, int (*)(unzFile)>;

[[noreturn]] void FailXml(const QString& fileName, const QString& part, const QXmlStreamReader& xml) {
    FailFile(fileName, QStringLiteral("%1 不是有效的 XML（第 %2 行: %3）")
                           .arg(part)
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
}

// Where a relationship target points, as a part name from the package root.
QString ResolvePart(const QString& sourcePart, const QString& target) {
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const QString folder = sourcePart.section(u'/', 0, -2);
    return QDir::cleanPath(folder.isEmpty() ? target : folder + u'/' + target);
}

// The relationships of a part live in _rels/<name>.rels beside it.
QString RelationshipsPart(const QString& part) {
    const QString folder = part.section(u'/', 0, -2);
    const QString name = part.section(u'/', -1) + QStringLiteral(".rels");
    return folder.isEmpty() ? QStringLiteral("_rels/") + name : folder + QStringLiteral("/_rels/") + name;
}

// Parses one part as it is unpacked; false when the package has no such part.
template <typename TBody>
bool ParsePart(unzFile zip, const QString& fileName, const QString& part, TUnpackBudget& budget, TBody&& body) {
    const std::unique_ptr<TZipPart> device = TZipPart::Open(zip, fileName, part, budget);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    body(xml);
    // A part that is damaged or stopped unpacking also ends as broken XML: what is really wrong with it
    // comes first.
    device->Finish();
    if (xml.hasError())
        FailXml(fileName, part, xml);
    return true;
}

QHash<QString, TRelationship> ReadRelationships(QXmlStreamReader& xml) {
    QHash<QString, TRelationship> relationships;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == u"External")
            continue;
        relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                             {attributes.value(QLatin1String("Type")).toString(),
                              attributes.value(QLatin1String("Target")).toString()});
    }
    return relationships;
}

// The first relationship of a kind, by the last segment of its type URI (officeDocument, styles, ...).
std::optional<TRelationship> FindRelationship(const QHash<QString, TRelationship>& relationships,
                                              const QString& kind) {
    for (const TRelationship& relationship : relationships)
        if (relationship.Type.section(u'/', -1) == kind)
            return relationship;
    return std::nullopt;
}

// The relationship id of a <sheet> element, whatever prefix the writer bound its namespace to.
QString RelationshipId(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    return {};
}

template <typename TBody> void WithPackage(const QByteArray& package, const QString& fileName, TBody&& body) {
    TMemoryStream stream{&package, 0};
    zlib_filefunc64_def functions{MemoryOpen, MemoryRead,  MemoryWrite, MemoryTell,
                                  MemorySeek, MemoryClose, MemoryError, &stream};
    const TZipHandle zip(unzOpen2_64("", &functions), unzClose);
    if (!zip)
        FailFile(fileName, QStringLiteral("文件已损坏，不是完整的 Excel 工作簿"));
    body(zip.get());
}

// ---- .xls ----

using TFreeXlHandle = std::unique_ptr<const void, int (*)(const void*)>;

TFreeXlHandle OpenFreeXl(const QString& fileName) {
    const void* handle = nullptr;
    const int result = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    TFreeXlHandle book(handle, freexl_close);
    switch (result) {
    case FREEXL_OK:
        break;
    case FREEXL_FILE_NOT_FOUND:
        FailFile(fileName, QStringLiteral("无法打开文件"));
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        FailFile(fileName, QStringLiteral("文件中没有 Excel 工作簿（可能设置了打开密码）"));
    case FREEXL_INSUFFICIENT_MEMORY:
        FailFile(fileName, QStringLiteral("工作表太大或文件已损坏"));
    default:
        FailFile(fileName, QStringLiteral("不是有效的 Excel 97-2003 工作簿（错误 %1）").arg(result));
    }
    unsigned int password = FREEXL_BIFF_PLAIN;
    if (freexl_get_info(book.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password != FREEXL_BIFF_PLAIN)
        FailFile(fileName, QStringLiteral("工作簿设置了密码保护"));
    return book;
}

// FreeXL hands dates over as text; text it cannot turn into a real date (such as Excel's 29 February 1900)
// stays text rather than being lost.
QVariant XlsValue(const FreeXL_CellValue& cell, const QDate& dayZero) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return TextValue(QString::fromUtf8(cell.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        QDate date = dayZero;
        QTime time(0, 0);
        if (cell.type != FREEXL_CELL_TIME)
            date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (cell.type != FREEXL_CELL_DATE)
            time = QTime::fromString(text.right(8), QStringLiteral("HH:mm:ss"));
        if (!date.isValid() || !time.isValid())
            return TextValue(text);
        return DateValue(date, time);
    }
    default:
        return {};
    }
}

// ---- .csv ----

// UTF-8 when the bytes are valid UTF-8, else GB18030, the encoding Excel uses when a Chinese Windows
// saves a CSV file. The decoder drops a leading byte order mark.
QString DecodeCsv(const QByteArray& bytes, const QString& fileName) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    if (!gb18030.isValid())
        FailFile(fileName, QStringLiteral("文件不是 UTF-8 编码，本机又不支持 GB18030 编码"));
    return gb18030.decode(bytes);
}

// Comma separated records: fields in double quotes may hold commas, line breaks and doubled quotes;
// records end with CR LF, LF or CR. A quote that is never closed runs to the end of the file rather than
// failing, as Excel does. Every field read is a cell, an empty one an empty text.
void ParseCsv(const QString& text, TSheetCells& cells) {
    qint64 row = 0;
    qint64 column = 0;
    QString field;
    bool quoted = false;
    bool fieldStarted = false; // a quote only opens a quoted field at the start of the field
    bool pending = false;      // anything read since the last record ended
    const auto endField = [&] {
        cells.Add(row, column++, field);
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        pending = true;
        if (quoted) {
            if (c == u'"' && next == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else if (c == u'\r' && next == u'\n') {
                field += u'\n';
                ++i;
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && next == u'\n')
                ++i;
            endField();
            ++row;
            column = 0;
            pending = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (pending)
        endField();
}

// What an Excel 97-2003 workbook claims before the .xls library is given it: the library makes room
// for every cell a sheet's dimensions claim and for every string the string table claims, for all
// sheets at once, whatever the file really holds.
void CheckXlsClaims(const QByteArray& bytes, const QString& fileName) {
    const TCompoundFile container(bytes);
    const QList<QByteArray> streams = container.Streams({QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (streams.isEmpty())
        FailFile(fileName, QStringLiteral("文件中没有 Excel 工作簿，或者文件已损坏"));
    qint64 cells = 0;
    qint64 strings = 0;
    for (const QByteArray& stream : streams) {
        const char* data = stream.constData();
        for (qsizetype at = 0; at + 4 <= stream.size();) {
            const quint16 type = qFromLittleEndian<quint16>(data + at);
            const quint16 length = qFromLittleEndian<quint16>(data + at + 2);
            const char* body = data + at + 4;
            at += 4 + length;
            if (at > stream.size())
                break;
            if (type == 0x0200 && length >= 14) // DIMENSIONS, BIFF8: rows and columns past the last used
                cells += qint64(qFromLittleEndian<quint32>(body + 4)) * qFromLittleEndian<quint16>(body + 10);
            else if (type == 0x0200 && length >= 10) // BIFF5 and 7
                cells += qint64(qFromLittleEndian<quint16>(body + 2)) * qFromLittleEndian<quint16>(body + 6);
            else if (type == 0x00FC && length >= 8) // SST: total and unique strings
                strings += qFromLittleEndian<quint32>(body + 4);
        }
    }
    if (cells > TWorkbookReader::MaxXlsCells)
        FailFile(fileName, QStringLiteral("工作表声明的单元格共有 %1 个，超过了可以导入的 %2 个").arg(cells).arg(TWorkbookReader::MaxXlsCells));
    if (strings > TWorkbookReader::MaxXlsCells)
        FailFile(fileName, QStringLiteral("字符串表声明了 %1 个字符串，超过了可以导入的 %2 个").arg(strings).arg(TWorkbookReader::MaxXlsCells));
}

} // namespace

TWorkbookReader::TWorkbookReader(const QString& fileName) : FFileName(fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        Fail(QStringLiteral("文件不存在"));
    if (!info.isFile())
        Fail(QStringLiteral("不是文件"));
    if (info.size() > MaxFileBytes)
        Fail(QStringLiteral("文件超过 %1 MB，不能导入").arg(MaxFileBytes / kMiB));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(file.errorString());
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    file.close();
    if (bytes.isEmpty())
        Fail(QStringLiteral("文件是空的"));
    if (bytes.size() > MaxFileBytes)
        Fail(QStringLiteral("文件超过 %1 MB，不能导入").arg(MaxFileBytes / kMiB));

    const QString suffix = info.suffix().toLower();
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06")) {
        FFormat = TFormat::Xlsx;
        FPackage = bytes;
        OpenXlsx();
    } else if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        FFormat = TFormat::Xls;
        CheckXlsClaims(bytes, FFileName);
        OpenXls();
    } else if (suffix == u"csv") {
        FFormat = TFormat::Csv;
        OpenCsv(bytes);
    } else if (QStringList{"xlsx", "xlsm", "xltx", "xltm", "xls", "xlt"}.contains(suffix)) {
        Fail(QStringLiteral("文件已损坏，或者不是 Excel 工作簿"));
    } else {
        Fail(QStringLiteral("不支持这种文件格式，请使用 .xlsx、.xls 或 .csv 文件"));
    }
    // Excel always saves at least one worksheet; none means the file is not what it claims to be.
    if (FSheetNames.isEmpty())
        Fail(QStringLiteral("文件中没有可以导入的工作表"));
}

TSqlRows TWorkbookReader::ReadSheet(const QString& sheetName) const {
    // Excel itself does not tell sheet names apart by case.
    qsizetype index = FSheetNames.indexOf(sheetName);
    for (qsizetype i = 0; index < 0 && i < FSheetNames.size(); ++i)
        if (FSheetNames[i].compare(sheetName, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        Fail(QStringLiteral("没有名为“%1”的工作表").arg(sheetName));
    switch (FFormat) {
    case TFormat::Xlsx:
        return ReadXlsxSheet(index);
    case TFormat::Xls:
        return ReadXlsSheet(index);
    case TFormat::Csv:
        break;
    }
    return FCsvTable;
}

void TWorkbookReader::Fail(const QString& reason) const {
    FailFile(FFileName, reason);
}

void TWorkbookReader::OpenXlsx() {
    TUnpackBudget budget(MaxUnpackedBytes);
    WithPackage(FPackage, FFileName, [&](unzFile zip) {
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        const QString packageRelsPart = QStringLiteral("_rels/.rels");
        ParsePart(zip, FFileName, packageRelsPart, budget, [&](QXmlStreamReader& xml) {
            if (const auto document =
                    FindRelationship(ReadRelationships(xml), "officeDocument"))
                workbookPart = ResolvePart(QString(), document->Target);
        });

        const QString relsPart = RelationshipsPart(workbookPart);
        QHash<QString, TRelationship> rels;
        const bool hasRels = ParsePart(zip, FFileName, relsPart, budget, [&](QXmlStreamReader& xml) {
            rels = ReadRelationships(xml);
        });
        const bool hasWorkbook = ParsePart(zip, FFileName, workbookPart, budget, [&](QXmlStreamReader& xml) {
            ReadWorkbook(xml, workbookPart, rels);
        });
        if (!hasWorkbook)
            Fail(QStringLiteral("缺少工作簿内容 %1，不是有效的 Excel 工作簿").arg(workbookPart));

        // Without the workbook's relationships the usual part names are the best guess.
        const auto partOf = [&](const QString& kind, const QString& usual) -> QString {
            if (!hasRels)
                return usual;
            const auto relationship = FindRelationship(rels, kind);
            return relationship ? ResolvePart(workbookPart, relationship->Target) : QString();
        };
        const QString sharedStringsPart = partOf("sharedStrings", QStringLiteral("xl/sharedStrings.xml"));
        if (!sharedStringsPart.isEmpty())
            ParsePart(zip, FFileName, sharedStringsPart, budget,
                      [&](QXmlStreamReader& xml) { ReadSharedStrings(xml, sharedStringsPart); });
        const QString stylesPart = partOf("styles", QStringLiteral("xl/styles.xml"));
        if (!stylesPart.isEmpty())
            ParsePart(zip, FFileName, stylesPart, budget, [&](QXmlStreamReader& xml) { ReadStyles(xml); });
    });
}

void TWorkbookReader::ReadWorkbook(QXmlStreamReader& xml, const QString& part,
                                   const QHash<QString, TRelationship>& rels) {
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const auto date1904 = attributes.value(QLatin1String("date1904"));
            FDate1904 = date1904 == u"1" || date1904 == u"true";
        } else if (xml.name() == u"sheet") {
            const auto relationship = rels.constFind(RelationshipId(attributes));
            // Chart and dialog sheets hold no cells to import.
            if (relationship != rels.cend() && relationship->Type.section(u'/', -1) != u"worksheet")
                continue;
            if (FSheetNames.size() >= MaxSheets)
                Fail(QStringLiteral("工作表超过了可以导入的 %1 个").arg(MaxSheets));
            FSheetNames << attributes.value(QLatin1String("name")).toString();
            FSheetParts << (relationship != rels.cend() ? ResolvePart(part, relationship->Target) : QString());
        }
    }
}

void TWorkbookReader::ReadSharedStrings(QXmlStreamReader& xml, const QString& part) {
    qint64 characters = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"si")
            continue;
        if (FSharedStrings.size() >= TSheetCells::MaxCells)
            Fail(QStringLiteral("%1 中的共享字符串超过了可以导入的 %2 个").arg(part).arg(TSheetCells::MaxCells));
        FSharedStrings << ReadRichText(xml);
        characters += FSharedStrings.last().size();
        if (characters > TSheetCells::MaxTextChars)
            Fail(QStringLiteral("%1 中的文字超过了可以导入的 %2 个字符").arg(part).arg(TSheetCells::MaxTextChars));
    }
}

void TWorkbookReader::ReadStyles(QXmlStreamReader& xml) {
    QHash<int, QString> formatCodes;
    QList<int> cellFormats;
    // Only <numFmts> and <cellXfs> count: <dxfs> and <cellStyleXfs> hold formats of the same shape that
    // cells do not refer to by their s attribute.
    bool inFormats = false;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"numFmts")
                inFormats = false;
            else if (xml.name() == u"cellXfs")
                inCellFormats = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"numFmts")
            inFormats = true;
        else if (xml.name() == u"cellXfs")
            inCellFormats = true;
        else if (xml.name() == u"numFmt" && inFormats)
            formatCodes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                               attributes.value(QLatin1String("formatCode")).toString());
        else if (xml.name() == u"xf" && inCellFormats)
            cellFormats << attributes.value(QLatin1String("numFmtId")).toInt();
    }
    for (const int format : std::as_const(cellFormats)) {
        const auto code = formatCodes.constFind(format);
        FDateStyles << (code != formatCodes.cend() ? IsDateFormatCode(*code) : IsBuiltInDateFormat(format));
    }
}

TSqlRows TWorkbookReader::ReadXlsxSheet(qsizetype index) const {
    const QString part = FSheetParts[index];
    TSheetCells cells(FFileName, FSheetNames[index]);
    TUnpackBudget budget(MaxUnpackedBytes);
    WithPackage(FPackage, FFileName, [&](unzFile zip) {
        const bool found = !part.isEmpty() && ParsePart(zip, FFileName, part, budget, [&](QXmlStreamReader& xml) {
            ReadXlsxCells(xml, part, cells);
        });
        if (!found)
            Fail(QStringLiteral("工作表“%1”的内容缺失").arg(FSheetNames[index]));
    });
    return cells.ToTable();
}

void TWorkbookReader::ReadXlsxCells(QXmlStreamReader& xml, const QString& part, TSheetCells& cells) const {
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            const auto number = xml.attributes().value(QLatin1String("r"));
            if (number.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                const int value = number.toInt(&ok);
                if (!ok || value < 1 || value > TSheetCells::MaxRows)
                    Fail(QStringLiteral("%1 中的行号 %2 无效").arg(part, number.toString()));
                row = value - 1;
            }
            column = -1;
        } else if (xml.name() == u"c") {
            const auto reference = xml.attributes().value(QLatin1String("r"));
            if (reference.isEmpty()) {
                ++column;
            } else {
                int referencedRow = -1;
                if (!ParseCellReference(reference, column, referencedRow))
                    Fail(QStringLiteral("%1 中的单元格引用 %2 无效").arg(part, reference.toString()));
                if (referencedRow >= 0)
                    row = referencedRow;
            }
            if (column >= TSheetCells::MaxColumns)
                Fail(QStringLiteral("%1 中的列数超出了 Excel 的范围").arg(part));
            row = std::max(row, 0);
            bool shared = false;
            const QVariant value = ReadXlsxCell(xml, part, shared);
            cells.Add(row, column, value, shared);
        }
    }
}

QVariant TWorkbookReader::ReadXlsxCell(QXmlStreamReader& xml, const QString& part, bool& shared) const {
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    const int style = xml.attributes().value(QLatin1String("s")).toInt();
    QString value;
    bool hasValue = false;
    QString inlineText;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v") {
            value = xml.readElementText();
            hasValue = true;
        } else if (xml.name() == u"is") {
            inlineText = ReadRichText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) // the part's parser reports it
        return {};

    if (type == u"inlineStr")
        return TextValue(hasValue && inlineText.isEmpty() ? DecodeEscapes(value) : inlineText);
    if (!hasValue)
        return {};
    if (type == u"s") {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= FSharedStrings.size())
            Fail(QStringLiteral("%1 引用了不存在的共享字符串 %2").arg(part, value));
        shared = true;
        return TextValue(FSharedStrings[index]);
    }
    if (type == u"str")
        return TextValue(DecodeEscapes(value));
    if (type == u"b")
        return value.trimmed() == u"1" || value.trimmed() == u"true";
    if (type == u"e")
        return TextValue(value);
    if (type == u"d") {
        const QDateTime stamp = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (stamp.isValid())
            return DateValue(stamp.date(), stamp.time());
        const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
        return date.isValid() ? QVariant(date) : TextValue(value);
    }
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        return TextValue(value);
    if (style >= 0 && style < FDateStyles.size() && FDateStyles[style])
        return SerialToDate(number, FDate1904);
    return number;
}

void TWorkbookReader::OpenXls() {
    const TFreeXlHandle book = OpenFreeXl(FFileName);
    unsigned int count = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        Fail(QStringLiteral("无法读取工作表列表"));
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.get(), static_cast<unsigned short>(i), &name) != FREEXL_OK ||
            !name)
            Fail(QStringLiteral("无法读取第 %1 个工作表的名称").arg(i + 1));
        FSheetNames << QString::fromUtf8(name);
    }
}

TSqlRows TWorkbookReader::ReadXlsSheet(qsizetype index) const {
    // FreeXL reads from the file name, so the file is opened again; it keeps no cell values between calls.
    const TFreeXlHandle book = OpenFreeXl(FFileName);
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(book.get(), FREEXL_BIFF_DATEMODE, &dateMode);
    const QDate dayZero = dateMode == FREEXL_BIFF_DATEMODE_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.get(), static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.get(), &rows, &columns) != FREEXL_OK)
        Fail(QStringLiteral("无法读取工作表“%1”").arg(FSheetNames[index]));
    TSheetCells cells(FFileName, FSheetNames[index]);
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.get(), row, column, &cell) != FREEXL_OK)
                Fail(QStringLiteral("无法读取工作表“%1”的第 %2 行").arg(FSheetNames[index]).arg(row + 1));
            cells.Add(row, column, XlsValue(cell, dayZero));
        }
    }
    return cells.ToTable();
}

void TWorkbookReader::OpenCsv(const QByteArray& bytes) {
    const QString sheetName = QFileInfo(FFileName).completeBaseName();
    TSheetCells cells(FFileName, sheetName);
    ParseCsv(DecodeCsv(bytes, FFileName), cells);
    FCsvTable = cells.ToTable();
    FSheetNames << sheetName;
}
