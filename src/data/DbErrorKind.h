#pragma once

class EDatabaseError;

// What kind of refusal a database error is, told the same way on both engines, so a module can
// answer a known refusal with the system's own words instead of the engine's.
class TDbErrorKind {
public:
    // A row would repeat the value of a primary key or unique index: another workstation got
    // there first. PostgreSQL says SQLSTATE 23505; SQLite its UNIQUE or PRIMARY KEY constraint.
    static bool IsUniqueViolation(const EDatabaseError& error);
};
