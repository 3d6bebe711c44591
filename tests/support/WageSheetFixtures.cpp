/*
 * Writes wage test data straight through Db(): an account set with its own wage table, items that
 * each add a column to that table and a row to gz_accountfields, months in gz_month, and an
 * employee's month record with his wage row. Each Id is the table's largest Id plus one, so rows
 * must be added one after another on the one connection. An account must exist before its items
 * and rows, and a month before the sheet rows that point at it.
 */
#include "support/WageSheetFixtures.h"
#include "support/EmployeeFixtures.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include <QMap>

namespace {

// With Ids 1 to 7 already in the table, the next Id is 8.
int NextId(const QString& table) { return VarToInt(Db().SelectValue(QStringLiteral("select max(Id) from %1").arg(table))) + 1; }

// Splits "a=1; b=;c" into a→"1", b→"" and c→"", since a pair without = gets an empty value. Keys
// are trimmed, values are kept as typed, and a repeated key keeps its last value.
QMap<QString, QString> Pairs(const QString& text) {
    QMap<QString, QString> pairs;
    for (const QString& pair : text.split(u';', Qt::SkipEmptyParts))
        pairs[pair.section(u'=', 0, 0).trimmed()] = pair.section(u'=', 1);
    return pairs;
}

} // namespace

// The wage table's name is derived from the account Id, so the Id is taken first; the gz_account
// row goes in before its table is created.
RgzAccount NewWageAccount(const QString& name) {
    RgzAccount account;
    account.Id = NextId(QStringLiteral("gz_account"));
    account.AcountName = name;
    account.Acountable = TgzAccountSet::WageTableName(account.Id);
    account.Active = true;
    Db().ExecSQL(QStringLiteral("insert into gz_account(Id, AcountName, Acountable, Active) values (:Id, :Name, :Table, :Active)"),
                 {MakeParam(QStringLiteral("Id"), account.Id), MakeParam(QStringLiteral("Name"), name),
                  MakeParam(QStringLiteral("Table"), account.Acountable), MakeParam(QStringLiteral("Active"), true)});
    TgzAccountSet::CreateWageTable(account.Acountable);
    return account;
}

QList<int> AddWageItems(const RgzAccount& account, const QList<RItemSpec>& items) {
    QList<int> ids;
    // Numbering continues after the set's existing items: with a largest FieldIndex of 3, two new
    // items get 4 and 5.
    int index = VarToInt(Db().SelectValue(QStringLiteral("select max(FieldIndex) from gz_accountfields where AcountId=:A"),
                                          {MakeParam(QStringLiteral("A"), account.Id)}));
    for (const RItemSpec& item : items) {
        const int id = NextId(QStringLiteral("gz_accountfields"));
        // The column is named after the item's Id (Id 12 gives f12) and is added to the wage table
        // before the item row is written.
        TgzAccountfieldsSet::AddColumn(account.Acountable, QStringLiteral("f%1").arg(id), item.Type);
        Db().ExecSQL(QStringLiteral("insert into gz_accountfields(Id, AcountId, FieldType, FieldLabel, FieldIndex, "
                                    "FieldFormula, IsTotal, Xiaoshu) values (:Id, :A, :T, :L, :I, :F, :Total, :X)"),
                     {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("A"), account.Id),
                      MakeParam(QStringLiteral("T"), item.Type), MakeParam(QStringLiteral("L"), item.Label),
                      MakeParam(QStringLiteral("I"), ++index), MakeParam(QStringLiteral("F"), item.Formula),
                      MakeParam(QStringLiteral("Total"), item.IsTotal), MakeParam(QStringLiteral("X"), item.Xiaoshu)});
        ids << id;
    }
    return ids;
}

int SeedWageMonth(int year, int month, bool locked, const QString& checkman) {
    const int id = NextId(QStringLiteral("gz_month"));
    Db().ExecSQL(QStringLiteral("insert into gz_month(Id, YearX, MonthX, Title, Billman, Checkman, Locked) "
                                "values (:Id, :Y, :M, :T, :B, :C, :L)"),
                 {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Y"), year),
                  MakeParam(QStringLiteral("M"), month), MakeParam(QStringLiteral("T"), QStringLiteral("工资表")),
                  MakeParam(QStringLiteral("B"), QStringLiteral("sa")),
                  MakeParam(QStringLiteral("C"), checkman.isEmpty() ? QVariant() : QVariant(checkman)),
                  MakeParam(QStringLiteral("L"), locked)});
    return id;
}

int SeedSheetRow(const RgzAccount& account, int monthId, int empId, const QString& monthemp, const QString& values) {
    // Id, MonthId and EmpId are set after parsing, so the same keys given in the text are
    // overridden.
    QMap<QString, QString> me = Pairs(monthemp);
    const int monthempId = NextId(QStringLiteral("gz_monthemp"));
    me[QStringLiteral("Id")] = QString::number(monthempId);
    me[QStringLiteral("MonthId")] = QString::number(monthId);
    me[QStringLiteral("EmpId")] = QString::number(empId);
    // The month record goes in first, because the wage row's MonthempId points at its Id.
    InsertRow(QStringLiteral("gz_monthemp"), me);
    QMap<QString, QString> row = Pairs(values);
    const int rowId = NextId(account.Acountable);
    row[QStringLiteral("Id")] = QString::number(rowId);
    row[QStringLiteral("MonthempId")] = QString::number(monthempId);
    InsertRow(account.Acountable, row);
    return rowId;
}
