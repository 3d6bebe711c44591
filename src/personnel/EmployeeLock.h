#pragma once

class TDatabase;

// Holds an employee's row until the caller's transaction ends, so that a write which first looks at
// what the employee has (a departure, a joining record, a photo) and then writes cannot be
// overtaken by another workstation doing the same: the other waits, then sees what was written.
// On SQLite the write transaction holds the whole file already.
class TEmployeeLock {
public:
    // Inside the caller's transaction; false when there is no such employee (any more).
    static bool Hold(TDatabase& db, int empId);
};
