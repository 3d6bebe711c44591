#pragma once
#include <QMetaType>
#include <QString>

// One department as it travels between the store, the department window and every caller of the
// picker. FatherCode and FatherPath describe the parent the department hangs under (both empty at
// the top level); an empty record (Id 0, empty code) means "no department".
struct RDepartment {
    QString FatherCode;
    QString FatherPath;
    int Id = 0;
    QString Code;
    QString Name;
    QString Manager;
    QString Tel;
    QString Fax;
    QString Address;
    QString Note;
    int FatherIdx = 0;
    QString Path;
};

Q_DECLARE_METATYPE(RDepartment)
