#pragma once
#include <QList>
#include <QString>

// Whether an operator sees the wage sheets of every department (gz_operatorights).
struct Rgz_operatoright {
    QString LoginId;
    bool AllDepts = true;
};
using Rgz_operatorights = QList<Rgz_operatoright>;

// One department whose wage sheets a restricted operator may see (gz_operatordepts). A new
// element carries Id 0 until it is saved.
struct Rgz_operatordept {
    int Id = 0;
    QString LoginId;
    int DeptId = 0;
    QString DeptName;
};
using Rgz_operatordepts = QList<Rgz_operatordept>;
