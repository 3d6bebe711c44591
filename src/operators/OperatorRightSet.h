#pragma once
#include <QHash>
#include <QList>
#include <QString>

// A department as the advanced rights name it.
struct RShortDept {
    QString Code;
    QString Name;
};

// What an operator may see beyond the command rights: the departments whose employee files and
// whose wages are open to the operator (everything when the "view all" flag is set).
struct ROperatorRight {
    QString LoginId;
    bool EmpViewAll = false;
    QList<RShortDept> EmpDepts;
    bool GzViewAll = false;
    QList<RShortDept> GzDepts;
};

// Reads and writes the advanced rights, kept per operator in the XRights column as "name=value"
// lines: EmpViewAllDept, EmpViewDept0.., GzViewAllDept, GzViewDept0.. (flags -1 or 0).
class TOperatorRightSet {
public:
    // The rights of one operator, or of every operator (sa included) for an empty name.
    static QList<ROperatorRight> LoadRights(const QString& loginId = {});
    // Writes every record in one transaction. True only when each record changed exactly one row;
    // otherwise nothing is kept and the operator is told why.
    static bool SaveRights(const QList<ROperatorRight>& rights);

    static QString Encode(const ROperatorRight& right);
    // Department names come from the map (code → name); a code no longer there gets an empty name.
    static ROperatorRight Decode(const QString& loginId, const QString& text,
                                 const QHash<QString, QString>& deptNames);
    static QHash<QString, QString> DepartmentNames();

private:
    // Writes until an operator is missing; that operator's name, or empty when every one was written.
    static QString WriteRights(const QList<ROperatorRight>& rights);
};
