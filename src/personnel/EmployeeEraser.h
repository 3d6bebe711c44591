#pragma once

class TDatabase;

// Deleting an employee with everything that hangs on him: his personnel records, album, photo,
// joining, probation, departures with their returns, account membership, relations, work history
// and education. His wage rows, piece-work rows and benefit lines stay (their lists show them
// without a name).
class TEmployeeEraser {
public:
    // Requires right 10 (a refusal ends the command after its message). One transaction; false,
    // after telling the user, when the employee was gone already or a statement failed.
    static bool EraseEmployee(int id);
    // The deletes as every workstation runs them, on its connection and inside the caller's
    // transaction: the employee's row is held first, so no record can be added to him meanwhile
    // and a second erase waits and finds him gone. The employee rows deleted: 1, or 0 when he was
    // gone (then nothing is deleted).
    static int DeleteRows(TDatabase& db, int id);
};
