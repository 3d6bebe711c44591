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
    // Writes what changed between the records as loaded and as edited, in one transaction: each
    // operator whose record changed gets those changes applied to the rights stored now (Merge),
    // so what another administrator changed meanwhile stays. An operator missing from loaded
    // counts as loaded with nothing granted. True when every changed operator was written;
    // otherwise nothing is kept and the operator is told why.
    static bool SaveRights(const QList<ROperatorRight>& loaded, const QList<ROperatorRight>& edited);
    // The stored record with the changes from loaded to edited: a flag changed there is set, a
    // department added there is added (once) and one taken out there is taken out.
    static ROperatorRight Merge(const ROperatorRight& stored, const ROperatorRight& loaded,
                                const ROperatorRight& edited);

    static QString Encode(const ROperatorRight& right);
    // Department names come from the map (code → name); a code no longer there gets an empty name.
    static ROperatorRight Decode(const QString& loginId, const QString& text,
                                 const QHash<QString, QString>& deptNames);
    static QHash<QString, QString> DepartmentNames();

private:
    // Writes until an operator is missing; that operator's name, or empty when every one was written.
    static QString WriteRights(const QList<ROperatorRight>& loaded, const QList<ROperatorRight>& edited);
    // Writes one changed record; false when the operator is gone.
    static bool WriteRight(const ROperatorRight& loaded, const ROperatorRight& edited);
};
