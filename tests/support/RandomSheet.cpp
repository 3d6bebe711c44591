/*
 * Builds a reproducible random wage sheet. RandomSheetItems picks each item's label, decimal
 * places, type and formula, and formulas name only earlier number items. RandomSheetRow makes one
 * employee's month fields and typed-in values. FillRandomSheet seeds employees, an account with
 * those items, and the June 2012 sheet with a row for each employee. Fixed seeds make every run
 * build the same sheet.
 */
#include "support/RandomSheet.h"
#include "data/Database.h"
#include "data/Transaction.h"
#include <QStringList>

namespace {

QString Pick(QRandomGenerator& random, const QStringList& choices) {
    // bounded(n) returns 0 to n-1, so choices must not be empty.
    return choices.at(int(random.bounded(quint32(choices.size()))));
}

QString NumberFormula(QRandomGenerator& random, const QStringList& numbers) {
    // Before any number item exists, the constants 100 and 7 are used. a and b may name the same
    // item.
    const QString a = numbers.isEmpty() ? QStringLiteral("100") : Pick(random, numbers);
    const QString b = numbers.isEmpty() ? QStringLiteral("7") : Pick(random, numbers);
    const QStringList shapes = {
        QStringLiteral("%1 + %2"),
        QStringLiteral("%1 * 10%"),
        QStringLiteral("round(%1 / 3, 2)"),
        QStringLiteral("case when %1 > 1000 then %1 - 1000 else 0 end"),
        QStringLiteral("%1 - %1"),
        QStringLiteral("[AgeOfWork]*20 + %1"),
        QStringLiteral("%2 / %1"),
        QStringLiteral("greatest(%1, %2) * 1.5"),
        QStringLiteral("[Jijian] * 2 - %2"),
        QStringLiteral("case when [Duty]='经理' then 800 else 500 end + %1"),
        QStringLiteral("(%1 + %2) * 0.075"),
        QStringLiteral("%1 * 1.005 + [MonthX]"),
    };
    // Not arg(): a shape may name only one of the two, and "10%" must stay as it is.
    QString formula = Pick(random, shapes);
    // With a = 工资项01 and b = 工资项02, the shape "%2 / %1" becomes "工资项02 / 工资项01".
    formula.replace(QStringLiteral("%1"), a);
    formula.replace(QStringLiteral("%2"), b);
    return formula;
}

QString TextFormula(QRandomGenerator& random, const QStringList& numbers) {
    const QString a = numbers.isEmpty() ? QStringLiteral("1") : Pick(random, numbers);
    // Here arg() fills %1 only in the case text; the other choices have no marker.
    return Pick(random, {QStringLiteral("[Duty]"), QStringLiteral("case when %1 > 100 then '高' else '低' end").arg(a),
                         QStringLiteral("'0'"), QStringLiteral("[EmployType]")});
}

} // namespace

QList<RItemSpec> RandomSheetItems(QRandomGenerator& random, int itemCount, int formulaCount) {
    QList<RItemSpec> items;
    QStringList numbers;
    int formulasLeft = formulaCount;
    for (int i = 0; i < itemCount; ++i) {
        RItemSpec item;
        // Labels run 工资项01, 工资项02 and on. The two-digit padding keeps 工资项1 from being found inside
        // 工资项10 while there are at most 99 items.
        item.Label = QStringLiteral("工资项%1").arg(i + 1, 2, 10, QChar(u'0'));
        // Each item gets 0, 1 or 2 decimal places.
        item.Xiaoshu = int(random.bounded(3));
        // The first items are typed in; formulas spread over the rest.
        const int placesLeft = itemCount - i;
        // Items 0 to 2 never get formulas. After them an item takes one with chance
        // formulasLeft/placesLeft, so once the two are equal every remaining place gets one. With
        // 2 left and 2 places, bounded(2) is always below 2.
        const bool formula = i >= 3 && formulasLeft > 0 && int(random.bounded(placesLeft)) < formulasLeft;
        // About one item in ten is a text item (Type 1).
        const bool text = random.bounded(10) == 0;
        item.Type = text ? 1 : 0;
        if (formula) {
            item.Formula = text ? TextFormula(random, numbers) : NumberFormula(random, numbers);
            --formulasLeft;
        }
        // Only number items join the pool later formulas draw from, whether typed in or computed.
        if (!text)
            numbers << item.Label;
        items << item;
    }
    // The first number item with a formula becomes the total. If there is none, no item is marked.
    for (RItemSpec& item : items)
        if (item.Type == 0 && !item.Formula.isEmpty()) {
            item.IsTotal = true;
            break;
        }
    return items;
}

RRandomRow RandomSheetRow(QRandomGenerator& random, const QList<RItemSpec>& items, const QList<int>& ids) {
    RRandomRow row;
    QStringList monthemp;
    // One duty holds a single quote, which the reference must double when it quotes it.
    monthemp << QStringLiteral("EmpDuty=") + Pick(random, {QStringLiteral("经理"), QStringLiteral("职员"), QStringLiteral("O'Neil")});
    monthemp << QStringLiteral("EmployType=") + Pick(random, {QStringLiteral("正式工"), QStringLiteral("合同工"), QString()});
    // Four rows in five get a Joindate: years 1990 to 2012, months 1 to 9, so the fixed leading 0
    // keeps two digits.
    if (random.bounded(5) != 0)
        monthemp << QStringLiteral("Joindate=%1-0%2-15").arg(1990 + random.bounded(23)).arg(1 + random.bounded(9));
    // Two rows in three get a Jijian from 0.00 to 1999.99.
    if (random.bounded(3) != 0)
        monthemp << QStringLiteral("Jijian=%1").arg(random.bounded(200000) / 100.0, 0, 'f', 2);
    row.Monthemp = monthemp.join(u';');
    QStringList values;
    for (int i = 0; i < items.size(); ++i) {
        // Formula items get no stored value, so ids[i] is read only for typed-in items.
        if (!items[i].Formula.isEmpty())
            continue;
        QString value;
        // For number items, kind 0–2 gives NULL, 3–4 gives zero, and 5–11 gives an integer below
        // 5000. The rest give a two-decimal value from -1000.00 to 8998.99. For text items, 5 of
        // 20 are NULL.
        const quint32 kind = random.bounded(20);
        if (items[i].Type == 1)
            value = kind < 5 ? QString() : Pick(random, {QStringLiteral("经理"), QStringLiteral("A-1"), QStringLiteral("0")});
        else if (kind < 3)
            value = QString();
        else if (kind < 5)
            value = QStringLiteral("0");
        else if (kind < 12)
            value = QString::number(random.bounded(5000));
        else
            value = QString::number((qint64(random.bounded(1000000)) - 100000) / 100.0, 'f', 2);
        // The value is keyed by the item's Id, as in "f12=350"; an empty value leaves "f12=".
        values << QStringLiteral("f%1=%2").arg(ids[i]).arg(value);
    }
    row.Values = values.join(u';');
    return row;
}

RRandomSheet FillRandomSheet(int employees, int items, int formulas) {
    // A subquery yielding 1 to employees: generate_series on PostgreSQL, a recursive CTE
    // elsewhere.
    const QString numbers = Db().IsServer()
                                ? QStringLiteral("select i from generate_series(1, %1) as g(i)").arg(employees)
                                : QStringLiteral("with recursive s(i) as (select 1 union all select i+1 from s "
                                                 "where i < %1) select i from s")
                                      .arg(employees);
    Db().Execute(QStringLiteral("insert into department(Id, Code, Name) values (1, '01', '生产部')"));
    Db().Execute(QStringLiteral("insert into employee(Id, Name) select i, '职员' || i from (%1) n").arg(numbers));
    Db().Execute(QStringLiteral("insert into empjoin(EmpId, Code, DutyDeptId) select i, 'A' || i, 1 from (%1) n").arg(numbers));
    RRandomSheet sheet;
    // Items and rows use separate fixed seeds, so the items stay the same whatever the rows draw.
    QRandomGenerator itemRandom(7);
    sheet.Items = RandomSheetItems(itemRandom, items, formulas);
    sheet.Account = NewWageAccount(QStringLiteral("工资"));
    sheet.Ids = AddWageItems(sheet.Account, sheet.Items);
    sheet.Month.YearX = 2012;
    sheet.Month.MonthX = 6;
    sheet.Month.Id = SeedWageMonth(sheet.Month.YearX, sheet.Month.MonthX);
    QRandomGenerator rowRandom(20121);
    // All rows are written in one transaction.
    TTransaction transaction;
    for (int e = 1; e <= employees; ++e) {
        const RRandomRow row = RandomSheetRow(rowRandom, sheet.Items, sheet.Ids);
        SeedSheetRow(sheet.Account, sheet.Month.Id, e, row.Monthemp, row.Values);
    }
    transaction.Commit();
    // analyze refreshes the planner's statistics after the bulk load.
    Db().Execute(QStringLiteral("analyze"));
    return sheet;
}
