/*
 * Writes test rows straight into the employee tables with plain inserts on Db(). SeedEmployee
 * parses ';'-separated column=value pairs and groups them by the prefix before a dot. It sends
 * each group through InsertRow to its own table and links the side rows to the employee's Id.
 * SeedDepartments numbers departments from 1 in list order, and Ids reads a select's first column
 * back as integers.
 */
#include "support/EmployeeFixtures.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include <QMap>

namespace {

using TColumns = QMap<QString, QString>;

} // namespace

void InsertRow(const QString& table, const QMap<QString, QString>& columns) {
    QStringList names, markers;
    TDBParameters params;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        // Names, markers and parameters are built in the same QMap key order, so the column list
        // and the values list stay aligned.
        markers << u':' + it.key();
        // An empty text binds a null QVariant, so that column gets NULL.
        params << MakeParam(it.key(), it.value().isEmpty() ? QVariant() : QVariant(it.value()));
    }
    Db().ExecSQL(QStringLiteral("insert into %1(%2) values (%3)").arg(table, names.join(u','), markers.join(u',')), params);
}

void SeedEmployee(const QString& values) {
    QMap<QString, TColumns> tables;
    for (const QString& pair : values.split(u';', Qt::SkipEmptyParts)) {
        const QString column = pair.section(u'=', 0, 0).trimmed();
        // section(u'=', 1) keeps everything after the first '=', so a value may itself contain
        // '='.
        const QString value = pair.section(u'=', 1);
        const qsizetype dot = column.indexOf(u'.');
        // Without a dot the group key is the empty string, meaning the employee row, and mid(0)
        // keeps the whole name. "j.Code" goes to group "j" as column "Code".
        tables[dot < 0 ? QString() : column.left(dot)][column.mid(dot + 1)] = value;
    }
    TColumns employee = tables.value(QString());
    const QString id = employee.value(QStringLiteral("Id"));
    if (tables.contains(QStringLiteral("d"))) {
        TColumns departure = tables.value(QStringLiteral("d"));
        // The departure takes the next Id after the largest in empjout, and the employee row
        // carries it as JoutId.
        const int key = VarToInt(Db().SelectValue(QStringLiteral("select max(Id) from empjout"))) + 1;
        departure[QStringLiteral("Id")] = QString::number(key);
        departure[QStringLiteral("EmpId")] = id;
        employee[QStringLiteral("JoutId")] = QString::number(key);
        InsertRow(QStringLiteral("employee"), employee);
        InsertRow(QStringLiteral("empjout"), departure);
    } else {
        InsertRow(QStringLiteral("employee"), employee);
    }
    if (tables.contains(QStringLiteral("j"))) {
        TColumns join = tables.value(QStringLiteral("j"));
        join[QStringLiteral("EmpId")] = id;
        InsertRow(QStringLiteral("empjoin"), join);
    }
    if (tables.contains(QStringLiteral("t"))) {
        TColumns trial = tables.value(QStringLiteral("t"));
        trial[QStringLiteral("EmpId")] = id;
        InsertRow(QStringLiteral("emptrials"), trial);
    }
}

void SeedDepartments(const QStringList& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        const QString code = rows[i].section(u'=', 0, 0);
        // Without '=' the name is "部门" followed by the code, so "07" is named "部门07".
        const QString name = rows[i].contains(u'=') ? rows[i].section(u'=', 1) : QStringLiteral("部门") + code;
        Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                     {MakeParam(QStringLiteral("Id"), i + 1), MakeParam(QStringLiteral("Code"), code),
                      MakeParam(QStringLiteral("Name"), name)});
    }
}

QList<int> Ids(TDatabase& db, const QString& sql) {
    const TSqlRows rows = db.Select(sql);
    QList<int> ids;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        ids << VarToInt(rows.Value(i, 0));
    return ids;
}
