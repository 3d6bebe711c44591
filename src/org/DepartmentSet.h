#pragma once
#include "data/ZqClientDataSet.h"
#include "org/Department.h"
#include <QStringList>

class TDatabase;

// Every department in code order, with the position of its parent and its full name. The tree
// lives in the codes alone: two digits per level, a parent's code being the child's code without
// its last two digits, so a prefix match on Code selects a department with everything below it.
class TDepartmentSet : public TZqClientDataSet {
    Q_OBJECT
public:
    explicit TDepartmentSet(QObject* parent = nullptr);

    // Replaces the content with the table's, cursor on the first row. A department whose parent
    // row is missing counts as top level (FatherIdx 0).
    void Reload();
    // The current row; FatherCode follows from the code, FatherPath is left empty.
    RDepartment AsData() const;
    bool LocateCode(const QString& code);

    // Adds a department under record.FatherCode (empty: top level) and writes its new Code and Id
    // into the record. A refusal (the parent is gone, holds 100 children already, or lies too deep)
    // is told to the user and answered false. Reloads in every case but a database error.
    bool InsertDepartment(RDepartment& record);
    // Writes the texts of the department with record.Code; false, after telling the user, when no
    // such department exists any more. Reloads.
    bool UpdateDepartment(const RDepartment& record);
    // Deletes the department and everything below it in one transaction and reloads; returns the
    // number of rows deleted. A code that is not a department code is refused with EAppError before
    // anything is sent, so "%" can never reach the statement. A database error (a department still
    // in use elsewhere) rolls back and propagates, the store left as it was.
    int DeleteBranch(const QString& code);

    static constexpr int SegmentLength = 2;
    // A non-empty sequence of two-digit segments that fits the Code column.
    static bool IsValidCode(const QString& code);
    // The code without its last segment; empty for a top-level code.
    static QString ParentCode(const QString& code);
    // The code a new child of fatherCode receives, one after the largest of the direct children's
    // segments ("00" for the first); empty when the segment 99 is taken already.
    static QString NextChildCode(const QString& fatherCode, const QStringList& siblingCodes);

    // The two writes as every workstation makes them, on its connection. InsertUnder runs inside
    // the caller's transaction: it holds the parent row until the commit, draws the key and the
    // code into the record and inserts it; the refusal, or empty when the department was inserted.
    // DeleteRows deletes the department with everything below it in one transaction, its rows
    // locked first, and answers the number of rows deleted. Together they never leave a child
    // without its parent: an insert under a parent being deleted waits and is refused, and a
    // delete waits for an insert under the branch and takes the new child with it.
    static QString InsertUnder(TDatabase& db, RDepartment& record);
    static int DeleteRows(TDatabase& db, const QString& code);

    TField* IdFld;
    TField* CodeFld;
    TField* NameFld;
    TField* ManagerFld;
    TField* TelFld;
    TField* FaxFld;
    TField* AddressFld;
    TField* NoteFld;
    TField* FatherIndexFld;
    TField* PathFld;

private:
    // Throws EAppError naming the first text that does not fit its column.
    void CheckWidths(const RDepartment& record) const;
};

// The program-wide department store, read by every window that shows departments.
TDepartmentSet& Departments();
// Fills the program-wide store; start-up calls it once the connection is open and the options are
// loaded.
void LoadDepartments();
