/*
 * Tests the workbook reader and TExcelTable on every file kind they accept. Files are built in the
 * test: .xlsx with libxlsxwriter, hand-made .xlsx packages from the fixture helpers, .csv bytes,
 * and .xls compound files holding a BIFF stream. Each sheet is compared as text lines made by
 * Describe, so a value of the wrong type fails the same way as a wrong value. initTestCase writes
 * payroll.xlsx once, and the broken-file, missing-sheet and TExcelTable tests read it. The
 * remaining tests check that damaged files and files claiming too much fail with an EAppError
 * message naming the file.
 */
#include "data/Errors.h"
#include "data/ExcelTable.h"
#include "data/SheetCells.h"
#include "data/WorkbookReader.h"
#include "support/WorkbookFixtures.h"
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <xlsxwriter.h>

namespace {

// One value as type and text, so a value of the wrong type fails as loudly as a wrong value:
// "d:1001", "s:张三", "b:true", "D:2020-03-15", "T:2021-06-01 08:30:00", "null".
QString Describe(const QVariant& value) {
    // Doubles use 15 significant digits, so 1001 prints as "d:1001" and 1003.5 as "d:1003.5". Any
    // type not listed falls to the default branch, so an int 5 prints as "int:5" and never matches
    // "d:5".
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Double:
        return QStringLiteral("d:") + QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QString:
        return QStringLiteral("s:") + value.toString();
    case QMetaType::Bool:
        return QStringLiteral("b:") + value.toString();
    case QMetaType::QDate:
        return QStringLiteral("D:") + value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // Milliseconds are printed and then a trailing ".000" is stripped. Whole seconds read
        // "08:30:00", while a time with a fraction keeps it, as in "08:30:00.500".
        return QStringLiteral("T:") + value.toDateTime()
                                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                          .remove(QRegularExpression(QStringLiteral("\\.000$")));
    default:
        return QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()), value.toString());
    }
}

// A table as lines: the column names, then one line per row.
QStringList Describe(const TSqlRows& table) {
    // Column names are not typed, so the first line shows the reader's names as they are, such as
    // "F3" for a blank header.
    QStringList lines{table.Columns.join(QStringLiteral(" | "))};
    for (const QVariantList& row : table.Rows) {
        QStringList cells;
        for (const QVariant& value : row)
            cells << Describe(value);
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines;
}

// QVERIFY and QCOMPARE return from the enclosing function, so this helper is void. A failed write
// is recorded against the current test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

TParts SmallSheet() {
    // A header cell and one number below it. declaredSizes depends on the sheet being the last
    // part.
    return SheetPackage("<row>" + Inline("值") + "</row><row><c><v>1</v></c></row>");
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FFolder;
    QString Path(const QString& name) const { return FFolder.filePath(name); }
    QString WritePayroll(const QString& name, bool constantMemory) const;
    QString WriteNumber(const QString& formatCode, int builtInFormat, double value) const;

private Q_SLOTS:
    void initTestCase();
    void xlsx_data();
    void xlsx();
    void dateFormats_data();
    void dateFormats();
    void handMadeSheets_data();
    void handMadeSheets();
    void packageStructure();
    void declaredSizes_data();
    void declaredSizes();
    void csv_data();
    void csv();
    void xls();
    void brokenFiles_data();
    void brokenFiles();
    void filesThatClaimTooMuch_data();
    void filesThatClaimTooMuch();
    void filesBeyondTheSizeLimit();
    void missingFileAndUnknownSheet();
    void excelTable();
};

// Two sheets with Chinese names: a header with a blank and a padded name, text, numbers, Booleans, dates
// and times, a rich-text run, a formula's text result, a blank cell and a blank row between data rows,
// and formatted but empty rows at the end.
QString TestWorkbook::WritePayroll(const QString& name, bool constantMemory) const {
    const QString path = Path(name);
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes inline strings instead of a shared-string
    // table, so xlsx runs both paths. That mode also needs rows written in ascending order, which
    // the code below keeps.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* stamp = workbook_add_format(book);
    format_set_num_format(stamp, "yyyy-mm-dd hh:mm:ss");
    lxw_format* builtInDate = workbook_add_format(book);
    format_set_num_format_index(builtInDate, 14);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);

    lxw_worksheet* staff = workbook_add_worksheet(book, "员工");
    // The nullptr leaves the third header cell empty, and the reader must name it "F3" from its
    // 1-based column. " 姓名 " checks that header names are trimmed.
    const char* headers[] = {"工号", " 姓名 ", nullptr, "部门", "入职日期", "打卡时间", "在职"};
    for (int column = 0; column < 7; ++column)
        if (headers[column])
            worksheet_write_string(staff, 0, lxw_col_t(column), headers[column], nullptr);
    lxw_datetime hired{2020, 3, 15, 0, 0, 0};
    lxw_datetime clockedIn{2021, 6, 1, 8, 30, 0};
    worksheet_write_number(staff, 1, 0, 1001, nullptr);
    worksheet_write_string(staff, 1, 1, "张三", nullptr);
    worksheet_write_string(staff, 1, 2, "试用", nullptr);
    worksheet_write_string(staff, 1, 3, "财务部", nullptr);
    worksheet_write_datetime(staff, 1, 4, &hired, date);
    worksheet_write_datetime(staff, 1, 5, &clockedIn, stamp);
    worksheet_write_boolean(staff, 1, 6, 1, nullptr);
    lxw_datetime hired2{2019, 12, 31, 0, 0, 0};
    lxw_datetime clockedIn2{2021, 6, 2, 17, 45, 30};
    worksheet_write_number(staff, 2, 0, 1002, nullptr);
    worksheet_write_string(staff, 2, 1, "李四", nullptr);
    worksheet_write_string(staff, 2, 3, "人事部", nullptr);
    worksheet_write_datetime(staff, 2, 4, &hired2, date);
    worksheet_write_datetime(staff, 2, 5, &clockedIn2, stamp);
    worksheet_write_boolean(staff, 2, 6, 0, nullptr);
    // The name is written as a plain run and a bold run, which the reader must join into "王五".
    lxw_rich_string_tuple family{nullptr, const_cast<char*>("王")};
    lxw_rich_string_tuple given{bold, const_cast<char*>("五")};
    lxw_rich_string_tuple* fullName[] = {&family, &given, nullptr};
    worksheet_write_number(staff, 4, 0, 1003.5, nullptr);
    worksheet_write_rich_string(staff, 4, 1, fullName, nullptr);
    // Only the cached result "研发部" is read, not the formula.
    worksheet_write_formula_str(staff, 4, 3, "=\"研发\"&\"部\"", nullptr, "研发部");
    // 45000 carries built-in format 14 and must come back as the date 2023-03-15 rather than a
    // number.
    worksheet_write_number(staff, 4, 4, 45000, builtInDate);
    // Row 3 (index 3) is never written and must appear as an all-null row. Rows 5 and 6 hold only
    // formatted blanks and must be dropped as trailing empty rows.
    worksheet_write_blank(staff, 5, 0, date);
    worksheet_write_blank(staff, 6, 3, date);

    lxw_worksheet* pay = workbook_add_worksheet(book, "工资");
    worksheet_write_string(pay, 0, 0, "工号", nullptr);
    worksheet_write_string(pay, 0, 1, "基本工资", nullptr);
    worksheet_write_number(pay, 1, 0, 1001, nullptr);
    worksheet_write_number(pay, 1, 1, 5000.5, nullptr);
    // Returns an empty path when libxlsxwriter fails to save. Callers check for this before
    // reading.
    return workbook_close(book) == LXW_NO_ERROR ? path : QString();
}

QString TestWorkbook::WriteNumber(const QString& formatCode, int builtInFormat, double value) const {
    const QString path = Path(QStringLiteral("format.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_format* format = workbook_add_format(book);
    // A non-negative builtInFormat selects a built-in number format by index, and -1 selects the
    // custom formatCode. Every row overwrites the same format.xlsx.
    if (builtInFormat >= 0)
        format_set_num_format_index(format, uint8_t(builtInFormat));
    else
        format_set_num_format(format, formatCode.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "值", nullptr);
    worksheet_write_number(sheet, 1, 0, value, format);
    return workbook_close(book) == LXW_NO_ERROR ? path : QString();
}

void TestWorkbook::initTestCase() {
    QVERIFY(FFolder.isValid());
    // The GB18030 csv row needs this decoder. Checking it here makes a missing codec fail once,
    // clearly.
    QVERIFY(QStringDecoder("GB18030").isValid());
    QVERIFY(!WritePayroll(QStringLiteral("payroll.xlsx"), false).isEmpty());
}

void TestWorkbook::xlsx_data() {
    QTest::addColumn<bool>("constantMemory");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings") << true;
}

void TestWorkbook::xlsx() {
    QFETCH(bool, constantMemory);
    const QString path = WritePayroll(QStringLiteral("written.xlsx"), constantMemory);
    QVERIFY(!path.isEmpty());
    const TWorkbookReader reader(path);
    // Sheets come back in workbook order, and both string modes must give exactly the same table.
    QCOMPARE(reader.SheetNames(), (QStringList{"员工", "工资"}));
    QCOMPARE(Describe(reader.ReadSheet(QStringLiteral("员工"))),
             (QStringList{
                 "工号 | 姓名 | F3 | 部门 | 入职日期 | 打卡时间 | 在职",
                 "d:1001 | s:张三 | s:试用 | s:财务部 | D:2020-03-15 | T:2021-06-01 08:30:00 | b:true",
                 "d:1002 | s:李四 | null | s:人事部 | D:2019-12-31 | T:2021-06-02 17:45:30 | b:false",
                 "null | null | null | null | null | null | null",
                 "d:1003.5 | s:王五 | null | s:研发部 | D:2023-03-15 | null | null",
             }));
    QCOMPARE(Describe(reader.ReadSheet(QStringLiteral("工资"))),
             (QStringList{"工号 | 基本工资", "d:1001 | d:5000.5"}));
}

void TestWorkbook::dateFormats_data() {
    QTest::addColumn<QString>("formatCode");
    QTest::addColumn<int>("builtInFormat");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // 43905 is the serial of 2020-03-15 in the 1900 date system. A fraction adds the time of day,
    // so 43905.5 gives noon.
    QTest::newRow("custom date") << "yyyy/m/d" << -1 << 43905.0 << "D:2020-03-15";
    QTest::newRow("quoted Chinese text") << "yyyy\"年\"m\"月\"d\"日\"" << -1 << 43905.0 << "D:2020-03-15";
    QTest::newRow("locale in brackets") << "[$-804]yyyy年m月d日" << -1 << 43905.0 << "D:2020-03-15";
    QTest::newRow("date and time") << "yyyy-mm-dd hh:mm" << -1 << 43905.5 << "T:2020-03-15 12:00:00";
    // Serial 0.75 has no date part and lands on day 0, shown as 1899-12-31, at 18:00.
    QTest::newRow("time of day only") << "hh:mm:ss" << -1 << 0.75 << "T:1899-12-31 18:00:00";
    QTest::newRow("built-in date") << "" << 14 << 43905.0 << "D:2020-03-15";
    QTest::newRow("built-in date and time") << "" << 22 << 43905.25 << "T:2020-03-15 06:00:00";
    QTest::newRow("built-in Chinese date") << "" << 31 << 43905.0 << "D:2020-03-15";
    QTest::newRow("serial 1") << "" << 14 << 1.0 << "D:1900-01-01";
    // The 1900 system counts a 29 February 1900 that never existed as serial 60. The reader must
    // skip it so that 59 and 61 fall on either side of the gap.
    QTest::newRow("serial 59, before the missing leap day") << "" << 14 << 59.0 << "D:1900-02-28";
    QTest::newRow("serial 61, after it") << "" << 14 << 61.0 << "D:1900-03-01";
    QTest::newRow("built-in number") << "" << 4 << 43905.0 << "d:43905";
    // Date letters inside quotes, after a backslash, or inside a bracketed colour must not make a
    // number format a date.
    QTest::newRow("d inside quotes") << "0.0 \"days\"" << -1 << 2.5 << "d:2.5";
    QTest::newRow("colour in brackets") << "[Red]0.00" << -1 << 2.5 << "d:2.5";
    QTest::newRow("escaped h") << "0.0\\h" << -1 << 2.5 << "d:2.5";
}

void TestWorkbook::dateFormats() {
    QFETCH(QString, formatCode);
    QFETCH(int, builtInFormat);
    QFETCH(double, value);
    QFETCH(QString, expected);
    const QString path = WriteNumber(formatCode, builtInFormat, value);
    QVERIFY(!path.isEmpty());
    const TWorkbookReader reader(path);
    const TSqlRows table = reader.ReadSheet(reader.SheetNames().value(0));
    // One data row beneath the header "值", holding the single written value.
    QCOMPARE(table.Count(), 1);
    QCOMPARE(Describe(table.Value(0, 0)), expected);
}

void TestWorkbook::handMadeSheets_data() {
    QTest::addColumn<QString>("sheetData");
    QTest::addColumn<QString>("sharedStrings");
    QTest::addColumn<QString>("styles");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QStringList>("expected");

    QStringList wideHeader{"甲"};
    QStringList wideRow{"null"};
    // Builds the expected lines for a sheet 27 columns wide. Column 1 is "甲" and column 3 is "丙",
    // and every other header is F plus its column number. The data row has 2 in column B and 27 in
    // column AA.
    for (int column = 2; column <= 27; ++column) {
        wideHeader << (column == 3 ? QStringLiteral("丙") : QStringLiteral("F%1").arg(column));
        wideRow << (column == 2    ? QStringLiteral("d:2")
                    : column == 27 ? QStringLiteral("d:27")
                                   : QStringLiteral("null"));
    }
    QTest::newRow("references place cells past skipped ones")
        << "<row r='2'><c r='A2' t='inlineStr'><is><t>甲</t></is></c><c r='C2' "
           "t='inlineStr'><is><t>丙</t></is></c></row>"
           "<row r='3'><c r='B3'><v>2</v></c><c r='AA3'><v>27</v></c></row>"
        << ""
        << "" << false << QStringList{wideHeader.join(" | "), wideRow.join(" | ")};
    // A cell without a reference takes the column after the previous cell. After D2 holds 4, the
    // next cell lands in E and holds 5.
    QTest::newRow("rows and cells without references follow the one before")
        << "<row>" + Inline("a") + Inline("b") +
               "</row><row><c><v>1</v></c><c r='D2'><v>4</v></c><c><v>5</v></c></row>"
        << ""
        << "" << false << QStringList{"a | b | F3 | F4 | F5", "d:1 | null | null | d:4 | d:5"};
    // The second row has no r attribute, so its row number comes from its cell A4. Rows 2 and 3
    // come out null.
    QTest::newRow("rows without numbers take them from their cells")
        << "<row>" + Inline("a") + "</row><row><c r='A4'><v>4</v></c></row>"
        << ""
        << "" << false << QStringList{"a", "null", "null", "d:4"};
    // Row 6 holds only a styled blank and row 7 only an empty inline string, so both count as
    // empty and are dropped. Rows 3 and 4 sit before data and stay.
    QTest::newRow("blank rows between data stay, blank rows at the end go")
        << "<row r='1'>" + Inline("值") +
               "</row><row r='2'><c><v>1</v></c></row><row r='5'><c><v>2</v></c></row>"
               "<row r='6'><c r='A6' s='0'/></row><row r='7'><c r='A7' "
               "t='inlineStr'><is><t></t></is></c></row>"
        << ""
        << "" << false << QStringList{"值", "d:1", "null", "null", "d:2"};
    // The header " 姓名 " is trimmed, the phonetic run "ワン" is skipped, and the escape _x000D_
    // becomes a carriage return.
    QTest::newRow("shared strings: runs joined, phonetic guide left out, escapes decoded")
        << "<row><c t='s'><v>0</v></c></row><row><c t='s'><v>1</v></c></row><row><c t='s'><v>2</v></c></row>"
        << "<si><t> 姓名 </t></si><si><r><t>王</t></r><r><rPr><b/></rPr><t>五</t></r>"
           "<rPh sb='0' eb='1'><t>ワン</t></rPh></si><si><t>一行_x000D_二行</t></si>"
        << "" << false << QStringList{"姓名", "s:王五", "s:一行\r二行"};
    // Error cells come back as their text, t='str' yields the cached formula result, and t='d' is
    // read as ISO 8601, with a time part giving a date-time.
    QTest::newRow("Booleans, errors, formula text and ISO dates")
        << "<row>" + Inline("是否") + Inline("错误") + Inline("合计") + Inline("时间") + Inline("日期") +
               "</row><row><c t='b'><v>1</v></c><c t='e'><v>#DIV/0!</v></c><c "
               "t='str'><f>A1&amp;'x'</f><v>合计</v></c>"
               "<c t='d'><v>2021-06-01T08:30:00</v></c><c t='d'><v>2020-03-15</v></c></row>"
        << ""
        << "" << false
        << QStringList{"是否 | 错误 | 合计 | 时间 | 日期",
                       "b:true | s:#DIV/0! | s:合计 | T:2021-06-01 08:30:00 | D:2020-03-15"};
    // In the 1904 system, 42443 plus the 1462-day offset is 43905, which is 2020-03-15. The same
    // number without a date style stays a double.
    QTest::newRow("1904 date system") << "<row>" + Inline("日期") + Inline("数") +
                                             "</row><row><c s='1'><v>42443</v></c><c><v>42443</v></c></row>"
                                      << ""
                                      << "<cellXfs count='2'><xf numFmtId='0'/><xf numFmtId='14'/></cellXfs>"
                                      << true << QStringList{"日期 | 数", "D:2020-03-15 | d:42443"};
    // Style 2 points at id 14, but numFmts redefines 14 as "0.00", so it stays a number. The date
    // code 164 that appears in cellStyleXfs and dxfs must not affect cells that use style 0.
    QTest::newRow("only cellXfs and numFmts decide, custom codes win over built-in ids")
        << "<row>" + Inline("常规") + Inline("自定义") + Inline("改写") +
               "</row><row><c s='0'><v>43905</v></c><c s='1'><v>43905</v></c><c s='2'><v>43905</v></c></row>"
        << ""
        << "<numFmts count='2'><numFmt numFmtId='164' formatCode='yyyy-mm-dd'/><numFmt numFmtId='14' "
           "formatCode='0.00'/></numFmts>"
           "<cellStyleXfs count='1'><xf numFmtId='164'/></cellStyleXfs>"
           "<cellXfs count='3'><xf numFmtId='0'/><xf numFmtId='164'/><xf numFmtId='14'/></cellXfs>"
           "<dxfs count='1'><dxf><numFmt numFmtId='164' formatCode='0.00'/></dxf></dxfs>"
        << false << QStringList{"常规 | 自定义 | 改写", "d:43905 | D:2020-03-15 | d:43905"};
    QTest::newRow("namespace prefixes")
        << "<x:row r='1'><x:c r='A1' t='inlineStr'><x:is><x:t>工号</x:t></x:is></x:c></x:row>"
           "<x:row r='2'><x:c r='A2'><x:v>7</x:v></x:c></x:row>"
        << ""
        << "" << false << QStringList{"工号", "d:7"};
}

void TestWorkbook::handMadeSheets() {
    QFETCH(QString, sheetData);
    QFETCH(QString, sharedStrings);
    QFETCH(QString, styles);
    QFETCH(bool, date1904);
    QFETCH(QStringList, expected);
    const QString path = Path(QStringLiteral("hand.xlsx"));
    WriteFile(path, ZipBytes(SheetPackage(sheetData, sharedStrings, styles, date1904)));
    const TWorkbookReader reader(path);
    // The fixture package holds one sheet named "数据".
    QCOMPARE(reader.SheetNames(), QStringList{"数据"});
    QCOMPARE(Describe(reader.ReadSheet(QStringLiteral("数据"))), expected);
}

// The workbook found through the package relationships, sheets in the workbook's order whatever their
// part names, relative and absolute targets, part names matched without case, chart sheets left out.
void TestWorkbook::packageStructure() {
    // Each sheet is one row holding one inline string, so its only column name shows which part
    // was read.
    const auto sheet = [](const QString& text) {
        return Xml(QStringLiteral("worksheet"),
                   QStringLiteral("<sheetData><row>%1</row></sheetData>").arg(Inline(text)));
    };
    const QString path = Path(QStringLiteral("structure.xlsx"));
    // rId1 is relative to book/ and resolves to parts/one.xml. rId2 is absolute and must match the
    // zip entry "Parts/TWO.xml" regardless of case. The chart sheet 图表 must not be listed.
    WriteFile(path, ZipBytes({
                        {"_rels/.rels", Relationships({"rId1 officeDocument book/main.xml"})},
                        {"book/main.xml", Xml("workbook",
                                              "<sheets><sheet name='第二' sheetId='2' r:id='rId2'/>"
                                              "<sheet name='图表' sheetId='3' r:id='rId3'/>"
                                              "<sheet name='第一' sheetId='1' r:id='rId1'/></sheets>",
                                              RelationshipsNamespace)},
                        {"book/_rels/main.xml.rels",
                         Relationships({"rId1 worksheet ../parts/one.xml", "rId2 worksheet /parts/two.xml",
                                        "rId3 chartsheet charts/c.xml"})},
                        {"parts/one.xml", sheet("一")},
                        {"Parts/TWO.xml", sheet("二")},
                    }));
    const TWorkbookReader reader(path);
    QCOMPARE(reader.SheetNames(), (QStringList{"第二", "第一"}));
    QCOMPARE(reader.ReadSheet(QStringLiteral("第一")).Columns, QStringList{"一"});
    QCOMPARE(reader.ReadSheet(QStringLiteral("第二")).Columns, QStringList{"二"});
}

// A package only claims how large a part unpacks to; the claim is checked against the limit before anything
// is unpacked, and against what actually comes out after.
void TestWorkbook::declaredSizes_data() {
    QTest::addColumn<quint32>("declaredSize");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expected");

    constexpr quint32 MiB = 1024 * 1024;
    const quint32 limit = quint32(TWorkbookReader::MaxUnpackedBytes);
    // The expected message quotes the limit in whole MiB, as filesThatClaimTooMuch_data does for
    // the unpacked-size limit.
    const QString over = QStringLiteral("超过 %1 MB").arg(limit / MiB);
    const quint32 realSize = quint32(SmallSheet().last().second.size());
    QTest::newRow("the real size") << realSize << QString() << QStringList{"值", "d:1"};
    QTest::newRow("one byte over the limit") << limit + 1 << over << QStringList();
    // 0xF0000000 is 4,026,531,840 bytes, which is 3.75 GiB.
    QTest::newRow("3.75 GiB") << 0xF0000000u << over << QStringList();
    // A claim at the limit passes the first check but does not match the bytes that come out, so
    // the part is reported as damaged rather than too large.
    QTest::newRow("the limit, data far shorter") << limit << "已损坏" << QStringList();
    QTest::newRow("one byte more than the data") << realSize + 1 << "已损坏" << QStringList();
    QTest::newRow("ten bytes less than the data") << realSize - 10 << "已损坏" << QStringList();
}

void TestWorkbook::declaredSizes() {
    QFETCH(quint32, declaredSize);
    QFETCH(QString, failure);
    QFETCH(QStringList, expected);
    QList<TPart> parts;
    // The fixture's name/data pairs become parts with no declared size. Only the sheet part then
    // gets the size under test.
    for (const auto& [name, data] : SmallSheet())
        parts << TPart{name, data, std::nullopt};
    QCOMPARE(parts.last().Name, QStringLiteral("xl/worksheets/sheet1.xml"));
    parts.last().DeclaredSize = declaredSize;
    const QString path = Path(QStringLiteral("sizes.xlsx"));
    WriteFile(path, ZipPartBytes(parts));
    const TWorkbookReader reader(path);
    QCOMPARE(reader.SheetNames(), QStringList{"数据"});
    QString message;
    QStringList table;
    try {
        table = Describe(reader.ReadSheet(QStringLiteral("数据")));
    } catch (const EAppError& error) {
        message = error.Message();
    }
    QCOMPARE(table, expected);
    if (failure.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.startsWith(QStringLiteral("无法读取文件 ")) && message.contains(u"sizes.xlsx") &&
                     message.contains(u"xl/worksheets/sheet1.xml") && message.contains(failure),
                 qPrintable(message));
}

void TestWorkbook::csv_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    // CSV cells are always text, so 1001 reads as "s:1001". An empty field gives "s:", while a
    // field the row lacks gives null. A quoted CR LF comes back as a single line feed.
    QTest::newRow("UTF-8 with BOM, quoted fields, CR LF")
        << QByteArray("\xEF\xBB\xBF"
                      "工号, 姓名 ,,备注\r\n"
                      "1001,张三,,\"含,逗号\"\r\n"
                      "1002,\"李\"\"四\"\"\",x,\"第一行\r\n第二行\"\r\n")
        << QStringList{"工号 | 姓名 | F3 | 备注", "s:1001 | s:张三 | s: | s:含,逗号",
                       "s:1002 | s:李\"四\" | s:x | s:第一行\n第二行"};
    // Encoded without a BOM, so the reader has to recognise GB18030 by itself. The quotes around
    // "2" are removed.
    QTest::newRow("GB18030") << QByteArray(QStringEncoder("GB18030").encode(
                                    QStringLiteral("部门,人数\n财务部,3\n人事部,\"2\"\n")))
                             << QStringList{"部门 | 人数", "s:财务部 | s:3", "s:人事部 | s:2"};
    // The widest row decides the column count, giving F3. A blank line between rows becomes a row
    // whose first cell is an empty string.
    QTest::newRow("ragged rows, blank lines, no BOM, no final line break")
        << QByteArray("a,b\n1\n\n2,3,4\n\n名称")
        << QStringList{"a | b | F3",      "s:1 | null | null", "s: | null | null",
                       "s:2 | s:3 | s:4", "s: | null | null",  "s:名称 | null | null"};
    // Trailing lines that are blank, or hold only empty fields like ",", are dropped.
    QTest::newRow("blank lines at the end") << QByteArray("a\r\n1\r\n\r\n,\r\n") << QStringList{"a", "s:1"};
}

void TestWorkbook::csv() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const QString path = Path(QStringLiteral("员工名单.csv"));
    WriteFile(path, bytes);
    const TWorkbookReader reader(path);
    // A CSV file has one sheet, named after the file's base name.
    QCOMPARE(reader.SheetNames(), QStringList{"员工名单"});
    QCOMPARE(Describe(reader.ReadSheet(QStringLiteral("员工名单"))), expected);
}

void TestWorkbook::xls() {
    // Each cell is given as row, column and value, zero-based. Column 2 has no header cell, so it
    // must come back as F3, as in the xlsx case.
    const QList<TXlsSheet> sheets{
        {QStringLiteral("员工"),
         {{0, 0, QStringLiteral("工号")},
          {0, 1, QStringLiteral("姓名")},
          {0, 3, QStringLiteral("入职日期")},
          {0, 4, QStringLiteral("打卡时间")},
          {1, 0, 1001.0},
          {1, 1, QStringLiteral("张三")},
          {1, 2, QStringLiteral("试用")},
          {1, 3, QDate(2020, 3, 15)},
          {1, 4, QDateTime(QDate(2021, 6, 1), QTime(8, 30))},
          {2, 0, 1002.5},
          {2, 1, QStringLiteral("李四")},
          {2, 3, QDate(2019, 12, 31)},
          {2, 4, QDateTime(QDate(2021, 6, 2), QTime(17, 45, 30))}}},
        {QStringLiteral("工资"), {{0, 0, QStringLiteral("基本工资")}, {1, 0, 5000.5}}},
    };
    const QString path = Path(QStringLiteral("payroll.xls"));
    // The BIFF stream goes into a compound file under the stream name "Workbook", which is where
    // the reader looks for it.
    WriteFile(path, CompoundFile(QStringLiteral("Workbook"), BiffWorkbookStream(sheets)));
    const TWorkbookReader reader(path);
    QCOMPARE(reader.SheetNames(), (QStringList{"员工", "工资"}));
    QCOMPARE(Describe(reader.ReadSheet(QStringLiteral("员工"))),
             (QStringList{
                 "工号 | 姓名 | F3 | 入职日期 | 打卡时间",
                 "d:1001 | s:张三 | s:试用 | D:2020-03-15 | T:2021-06-01 08:30:00",
                 "d:1002.5 | s:李四 | null | D:2019-12-31 | T:2021-06-02 17:45:30",
             }));
    QCOMPARE(Describe(reader.ReadSheet(QStringLiteral("工资"))), (QStringList{"基本工资", "d:5000.5"}));
}

void TestWorkbook::brokenFiles_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");

    QFile payroll(Path(QStringLiteral("payroll.xlsx")));
    QVERIFY(payroll.open(QIODevice::ReadOnly));
    const QByteArray good = payroll.readAll();
    QByteArray damaged = good;
    // Overwrites 400 bytes starting a third of the way into a good package with the pattern i*7,
    // corrupting the compressed data while keeping the archive's directory.
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 400; ++i)
        damaged[i] = char(i * 7);
    const auto sheet = [](const QString& sheetData) {
        // Replaces the bytes of the last part, the sheet, with the given text.
        TParts parts = SheetPackage(QString());
        parts.last().second = sheetData.toUtf8();
        return ZipBytes(parts);
    };

    QTest::newRow("empty workbook file") << "empty.xlsx" << QByteArray();
    QTest::newRow("empty text file") << "empty.csv" << QByteArray();
    QTest::newRow("truncated zip") << "truncated.xlsx" << good.left(good.size() / 2);
    QTest::newRow("damaged compressed data") << "damaged.xlsx" << damaged;
    QTest::newRow("zip without a workbook") << "other.xlsx" << ZipBytes({{"readme.txt", "not a workbook"}});
    QTest::newRow("workbook that is not XML")
        << "badbook.xlsx" << ZipBytes({{"xl/workbook.xml", "<workbook><sheets><sheet name='a'"}});
    QTest::newRow("sheet part missing") << "nosheet.xlsx" << [] {
        TParts parts = SheetPackage(QString());
        // Drops the sheet part, which the workbook still refers to.
        parts.removeLast();
        return ZipBytes(parts);
    }();
    QTest::newRow("sheet that is not XML") << "badsheet.xlsx" << sheet("<worksheet><sheetData><row><c>");
    QTest::newRow("shared string that does not exist")
        << "badstring.xlsx"
        << ZipBytes(SheetPackage("<row><c t='s'><v>3</v></c></row>", "<si><t>一</t></si>"));
    QTest::newRow("bad cell reference")
        << "badref.xlsx" << ZipBytes(SheetPackage("<row><c r='1A'><v>1</v></c></row>"));
    QTest::newRow("web page saved as .xls")
        << "page.xls" << QByteArray("<html><body><table></table></body></html>");
    QTest::newRow("compound file without a workbook stream")
        << "nostream.xls" << CompoundFile(QStringLiteral("Other"), QByteArray(100, 'x'));
    QTest::newRow("workbook stream that is not BIFF")
        << "nobiff.xls" << CompoundFile(QStringLiteral("Workbook"), QByteArray(5000, '\x42'));
    QTest::newRow("unknown format") << "notes.txt" << QByteArray("工号,姓名");
}

// Damaged or foreign files fail with a message that names the file, never with a crash.
void TestWorkbook::brokenFiles() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const QString path = Path(fileName);
    WriteFile(path, bytes);
    QString message;
    try {
        const TWorkbookReader reader(path);
        // Every sheet is read, so a fault that only appears while reading a sheet still surfaces.
        // With no exception the message stays empty and the check fails.
        for (const QString& name : reader.SheetNames())
            reader.ReadSheet(name);
    } catch (const EAppError& error) {
        message = error.Message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("无法读取文件 ")) && message.contains(fileName),
             qPrintable(message));
}

// Small files that would make the reader hold far more than they are: each is refused with a message that
// names the file and the limit it broke, rather than padded out cell by cell.
void TestWorkbook::filesThatClaimTooMuch_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QString cells = QStringLiteral("%1 个单元格").arg(TSheetCells::MaxCells);
    const QString characters = QStringLiteral("%1 个字符").arg(TSheetCells::MaxTextChars);
    // One cell at each corner spans 16,384 × 1,048,576 cells, although the file itself is tiny.
    QTest::newRow("xlsx: one cell at A1 and one at XFD1048576")
        << "corners.xlsx"
        << ZipBytes(SheetPackage("<row r='1'>" + Inline("甲") + "</row>"
                                 "<row r='1048576'><c r='XFD1048576'><v>1</v></c></row>"))
        << cells;
    // Columns A and B across MaxCells/2 + 1 rows make at least MaxCells + 1 cells. For an even
    // MaxCells, that is 2 × (MaxCells/2 + 1) = MaxCells + 2.
    QTest::newRow("xlsx: a column of more rows than cells a sheet may have")
        << "column.xlsx"
        << ZipBytes(SheetPackage(QStringLiteral("<row r='1'>%1</row><row r='%2'><c r='B%2'><v>1</v></c></row>")
                                     .arg(Inline("甲"))
                                     .arg(TSheetCells::MaxCells / 2 + 1)))
        << cells;
    QTest::newRow("xlsx: more shared strings than cells a sheet may have")
        << "strings.xlsx"
        << ZipBytes(SheetPackage("<row><c t='s'><v>0</v></c></row>",
                                 QString::fromLatin1(QByteArray("<si><t>a</t></si>").repeated(TSheetCells::MaxCells + 1))))
        << "共享字符串超过";
    // Each of the two strings has MaxTextChars/2 + 1 characters, so together they go over the
    // limit even though each fits alone.
    QTest::newRow("xlsx: shared strings with more text than a sheet may hold")
        << "longstrings.xlsx"
        << ZipBytes(SheetPackage("<row><c t='s'><v>0</v></c></row>",
                                 QStringLiteral("<si><t>%1</t></si>").arg(QString(TSheetCells::MaxTextChars / 2 + 1, u'a')).repeated(2)))
        << characters;
    QTest::newRow("xlsx: inline text beyond what a sheet may hold")
        << "longtext.xlsx" << ZipBytes(SheetPackage("<row>" + Inline(QString(TSheetCells::MaxTextChars + 1, u'字')) + "</row>"))
        << characters;
    // Two parts, each a little over half of MaxUnpackedBytes, pass one at a time but go over the
    // limit together. Spaces compress well, so the file stays small.
    QTest::newRow("xlsx: parts that unpack beyond the limit together") << "padded.xlsx" << [] {
        const QString padding(TWorkbookReader::MaxUnpackedBytes / 2 + 1, u' ');
        return ZipBytes(SheetPackage("<row><c t='s'><v>0</v></c></row>", "<si><t>甲</t></si>" + padding,
                                     "<cellXfs count='1'><xf numFmtId='0'/></cellXfs>" + padding));
    }() << QStringLiteral("超过 %1 MB").arg(TWorkbookReader::MaxUnpackedBytes / (1024 * 1024));
    // 100,000 commas make 100,001 fields on one line. The 3,000 short lines that follow keep the
    // total cell count moderate, so the column limit is what fails.
    QTest::newRow("csv: one line of 100,001 fields among short lines")
        << "wide.csv" << QByteArray(100000, ',') + "\n" + QByteArray("a\n").repeated(3000)
        << QStringLiteral("%1 列").arg(TSheetCells::MaxColumns);
    // Ten empty fields per line across MaxCells/10 + 1 lines give at least MaxCells + 1 cells.
    QTest::newRow("csv: more fields than cells a sheet may have")
        << "commas.csv" << QByteArray(",,,,,,,,,\n").repeated(TSheetCells::MaxCells / 10 + 1) << "的单元格超过";
    // The cell at row 65535, column 255 makes the sheet's declared size 65536 × 256.
    QTest::newRow("xls: a sheet whose dimensions claim 65536 rows of 256 columns")
        << "claims.xls"
        << CompoundFile(QStringLiteral("Workbook"),
                        BiffWorkbookStream({{QStringLiteral("表"), {{0, 0, QStringLiteral("甲")}, {65535, 255, 1.0}}}}))
        << "声明的单元格";
    QTest::newRow("xls: a string table that claims four billion strings")
        << "sst.xls"
        << CompoundFile(QStringLiteral("Workbook"),
                        BiffWorkbookStream({{QStringLiteral("表"), {{0, 0, QStringLiteral("甲")}}}}, 0xF0000000u))
        << "字符串表声明";
}

void TestWorkbook::filesThatClaimTooMuch() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Every input stays under 1 MiB, so each refusal comes from what the file claims, not from its
    // size on disk.
    QVERIFY(bytes.size() < 1024 * 1024);
    const QString path = Path(fileName);
    WriteFile(path, bytes);
    QString message;
    try {
        TExcelTable table;
        table.OpenWorkbook(path);
        for (const QString& name : table.SheetNames())
            table.OpenSheet(name);
    } catch (const EAppError& error) {
        message = error.Message();
    }
    // Only the first 300 characters are printed on failure, to keep the output readable when a
    // message quotes a large part of the input.
    QVERIFY2(message.startsWith(QStringLiteral("无法读取文件 ")) && message.contains(fileName) && message.contains(reason),
             qPrintable(message.left(300)));
}

void TestWorkbook::filesBeyondTheSizeLimit() {
    const QString path = Path(QStringLiteral("huge.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("工号,姓名\n") > 0);
        // The file's size exceeds MaxFileBytes by one byte while holding almost no data, and
        // opening it alone must already fail.
        QVERIFY(file.resize(TWorkbookReader::MaxFileBytes + 1)); // a hole: nothing is written to the disk
    }
    QString message;
    try {
        const TWorkbookReader reader(path);
    } catch (const EAppError& error) {
        message = error.Message();
    }
    QVERIFY2(message.contains(u"huge.csv") && message.contains(QStringLiteral("超过 50 MB")), qPrintable(message));
}

void TestWorkbook::missingFileAndUnknownSheet() {
    const QString missing = Path(QStringLiteral("缺少.xlsx"));
    QVERIFY_THROWS_EXCEPTION(EAppError, TWorkbookReader{missing});

    const TWorkbookReader reader(Path(QStringLiteral("payroll.xlsx")));
    // Reading the same sheet twice must give the same result.
    QCOMPARE(reader.ReadSheet(QStringLiteral("工资")).Columns,
             reader.ReadSheet(QStringLiteral("工资")).Columns);
    QString message;
    try {
        reader.ReadSheet(QStringLiteral("奖金"));
    } catch (const EAppError& error) {
        message = error.Message();
    }
    QVERIFY2(message.contains(QStringLiteral("奖金")) && message.contains(QStringLiteral("payroll.xlsx")),
             qPrintable(message));
}

void TestWorkbook::excelTable() {
    TExcelTable table;
    // Unlike an empty file (below), a missing workbook does not throw. It leaves no names and no
    // open sheet, and OpenSheet then throws.
    table.OpenWorkbook(Path(QStringLiteral("缺少.xlsx")));
    QVERIFY(!table.IsOpen());
    QVERIFY(table.SheetNames().isEmpty());
    QVERIFY_THROWS_EXCEPTION(EAppError, table.OpenSheet(QStringLiteral("工资")));

    table.OpenWorkbook(Path(QStringLiteral("payroll.xlsx")));
    QCOMPARE(table.SheetNames(), (QStringList{"员工", "工资"}));
    // Opening a workbook lists its sheets but opens none of them.
    QVERIFY(!table.IsOpen());
    table.OpenSheet(QStringLiteral("工资"));
    QVERIFY(table.IsOpen());
    QCOMPARE(table.Table().Value(0, QStringLiteral("基本工资")), QVariant(5000.5));

    // A failed sheet leaves the one before open.
    QVERIFY_THROWS_EXCEPTION(EAppError, table.OpenSheet(QStringLiteral("奖金")));
    QVERIFY(table.IsOpen());
    QCOMPARE(table.Table().Columns, (QStringList{"工号", "基本工资"}));

    // Opening a missing workbook also closes the sheet that was open and clears its table.
    table.OpenWorkbook(Path(QStringLiteral("缺少.xlsx")));
    QVERIFY(!table.IsOpen());
    QVERIFY(table.SheetNames().isEmpty());
    QVERIFY(table.Table().Columns.isEmpty());

    table.OpenWorkbook(Path(QStringLiteral("payroll.xlsx")));
    const QString empty = Path(QStringLiteral("empty-table.xlsx"));
    WriteFile(empty, {});
    // An empty file throws, and the workbook that was loaded before is cleared as well.
    QVERIFY_THROWS_EXCEPTION(EAppError, table.OpenWorkbook(empty));
    QVERIFY(!table.IsOpen());
    QVERIFY(table.SheetNames().isEmpty());
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
