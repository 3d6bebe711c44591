#pragma once
#include "payroll/gz_operatordept.h"

// The wage-sheet rights by department: which operators see every department's sheets and which
// departments the others may see. The rights window works on the whole of both tables at once.
class Tgz_operatordeptSet {
public:
    // Every operator setting, by login id, and every department element whose department still
    // exists, in the order they were made.
    static void LoadRights(Rgz_operatorights& rights, Rgz_operatordepts& depts);

    // Writes both lists in one transaction: the settings by login id, the department table made
    // equal to the list (rows not in it are removed, elements with Id 0 are added and receive
    // their Ids). All or nothing: when a row the list names is gone (another workstation removed
    // it) nothing is written and the user is told; a database error rolls back and is raised.
    // True when everything was written; the new elements then carry their Ids.
    static bool SaveRights(const Rgz_operatorights& rights, Rgz_operatordepts& depts);
};
