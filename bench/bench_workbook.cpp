// Reads workbooks that claim far more than they hold, and the largest ones the reader accepts, each in a
// process of its own, and prints the file size, what came of it, the seconds and the peak memory of the
// process. The figure to watch: no file under 10 MB takes the process past 500 MB.
#include "data/Errors.h"
#include "data/SheetCells.h"
#include "data/WorkbookReader.h"
#include "support/BenchFigures.h"
#include "support/WorkbookFixtures.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

struct TFixture {
    const char* Name;
    std::function<QByteArray()> Build;
};

QString Cells(int count, const QString& cell) {
    QString row;
    for (int i = 0; i < count; ++i)
        row += cell;
    return row;
}

// A sheet of rows x columns cells, each a shared string of its own (padded to the length given), with
// its string table.
QByteArray SharedStringSheet(int rows, int columns, int length = 0) {
    QString sheet;
    QString strings;
    int next = 0;
    for (int row = 0; row < rows; ++row) {
        sheet += QStringLiteral("<row>");
        for (int column = 0; column < columns; ++column) {
            sheet += QStringLiteral("<c t='s'><v>%1</v></c>").arg(next);
            strings += QStringLiteral("<si><t>%1</t></si>").arg(QStringLiteral("员工%1").arg(next++), length, u'x');
        }
        sheet += QStringLiteral("</row>");
    }
    return ZipBytes(SheetPackage(sheet, strings));
}

QByteArray NumberSheet(int rows, int columns) {
    QString sheet;
    for (int row = 0; row < rows; ++row)
        sheet += QStringLiteral("<row>") + Cells(columns, QStringLiteral("<c><v>%1.25</v></c>").arg(row)) + QStringLiteral("</row>");
    return ZipBytes(SheetPackage(sheet));
}

const QList<TFixture>& Fixtures() {
    static const QList<TFixture> fixtures{
        {"xlsx-a1-and-xfd1048576",
         [] {
             return ZipBytes(SheetPackage("<row r='1'>" + Inline("甲") +
                                          "</row><row r='1048576'><c r='XFD1048576'><v>1</v></c></row>"));
         }},
        {"xlsx-shared-string-bomb",
         [] { return ZipBytes(SheetPackage("<row><c t='s'><v>0</v></c></row>", QString::fromLatin1(QByteArray("<si><t>a</t></si>").repeated(3500000)))); }},
        {"xlsx-zip-bomb-part", [] { return ZipBytes(SheetPackage("<row>" + Inline("甲") + "</row>" + QString(60 * 1024 * 1024, u' '))); }},
        {"csv-100001-field-line", [] { return QByteArray(100000, ',') + "\n" + QByteArray("a\n").repeated(3000); }},
        {"xls-claims-65536x256", [] {
             return CompoundFile(QStringLiteral("Workbook"),
                                 BiffWorkbookStream({{QStringLiteral("表"), {{0, 0, QStringLiteral("甲")}, {65535, 255, 1.0}}}}));
         }},
        {"xlsx-990000-shared-strings-accepted", [] { return SharedStringSheet(33000, 30); }},
        {"xlsx-990000-16-char-strings-accepted", [] { return SharedStringSheet(33000, 30, 16); }},
        {"xlsx-990000-numbers-accepted", [] { return NumberSheet(33000, 30); }},
        {"csv-990000-fields-accepted",
         [] { return QByteArray("员工编号,姓名,部门,基本工资,岗位工资,奖金,扣款,实发,备注,月份\n").repeated(99000); }},
    };
    return fixtures;
}

int Read(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        const TWorkbookReader reader(path);
        qsizetype rows = 0;
        qsizetype columns = 0;
        for (const QString& name : reader.SheetNames()) {
            const TSqlRows table = reader.ReadSheet(name);
            rows += table.Count();
            columns = std::max(columns, table.Columns.size());
        }
        outcome = QStringLiteral("read rows=%1 columns=%2").arg(rows).arg(columns);
    } catch (const EAppError& e) {
        outcome = QStringLiteral("refused: ") + e.Message().section(u':', 1).trimmed();
    }
    std::printf("workbook-read %-36s file-kb=%-7lld seconds=%.3f process-peak-mb=%.1f %s\n",
                qPrintable(QFileInfo(path).completeBaseName()), QFileInfo(path).size() / 1024, LapSeconds(timer),
                ProcessStatusKb("VmHWM:") / 1024.0, outcome.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

QString Suffix(const char* name) {
    const QString text = QString::fromLatin1(name);
    return text.section(u'-', 0, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2)
        return Read(args[1]);
    QTemporaryDir folder;
    for (const TFixture& fixture : Fixtures()) {
        const QString path = folder.filePath(QString::fromLatin1(fixture.Name) + u'.' + Suffix(fixture.Name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fixture.Build()) < 0)
            return 1;
        file.close();
        // One process per file, so that each peak starts from a fresh heap.
        if (QProcess::execute(QCoreApplication::applicationFilePath(), {path}) != 0)
            return 1;
    }
    return 0;
}
