#pragma once
#include "personnel/Empjout.h"
#include <QString>

class TDatabase;

// An employee's departure: while he has one, employee.JoutId names it. A new departure and the
// mark on the employee are one transaction, and so are the mark's removal with the departure and
// the return from it.
class TDepartureStore {
public:
    // record.Id > 0: writes the departure's columns; true when its row was written. Otherwise a new
    // departure, refused (and told) when the employee has one already or is gone: nothing is
    // stored then. The record receives the new key once it is committed.
    static bool StoreDeparture(REmpjout& record);
    // Takes the departure back: the employee is marked employed again, and the departure with the
    // return from it is deleted, all or nothing. False when no employee carries that departure;
    // a database error rolls back and propagates.
    static bool CancelDeparture(const REmpjout& record);

    // A new departure as every workstation stores it, on its connection and inside the caller's
    // transaction: the employee's row is held until the commit, so of two departures stored at
    // once the second sees the first. The refusal, or empty when stored (record.Id then holds the
    // key, which the caller keeps only after committing).
    static QString InsertDeparture(TDatabase& db, REmpjout& record);
};
