#pragma once
#include "data/SetOf.h"
#include "payroll/gzAccount.h"

// The account sets. A set is born with its wage table (one row per employee and month, one column
// per wage item) in one transaction and dies with it, its items and its memberships in another.
class TgzAccountSet : public TSetOf<RgzAccount> {
    Q_OBJECT
public:
    explicit TgzAccountSet(QObject* parent = nullptr);

    int Open();

    // Removes the set, its wage table, its items and the memberships in one transaction; refused
    // (EAppError) while the wage table holds rows, checked again inside the transaction. Returns
    // true or throws.
    bool DeleteAccount(const RgzAccount& record);
    // True when the set's wage table has no rows.
    static bool HasNoWageData(const RgzAccount& record);
    static void CreateWageTable(const QString& table);

    // "gz_accoutable" and the set's Id: the one shape a wage table name may have.
    static QString WageTableName(int accountId);
    static bool IsWageTableName(const QString& name);
    // Throws EAppError unless the name is a wage table name, so a name read from the database never
    // carries anything else into a statement.
    static const QString& RequireWageTableName(const QString& name);
    // The refusal shown when a set with wage rows is to be deleted.
    static QString DeleteRefusal(const QString& accountName);

    TField* IdFld;
    TField* AcountNameFld;
    TField* AcountNotesFld;
    TField* AcountableFld;
    TField* ActiveFld;
    TField* ArchitectFld;
    TField* ArchitimeFld;

protected:
    // The table name is fixed at creation: an update never writes it, and the record takes the
    // stored name back, whatever name the caller's copy carried.
    int Write(RgzAccount& record) override;
    // A new set is born with its wage table, in the same transaction.
    void BeforeInsert(RgzAccount& record) override;
    // Tells that the set is gone (another workstation deleted it).
    QString NotWritten(const RgzAccount& record) const override;
};
