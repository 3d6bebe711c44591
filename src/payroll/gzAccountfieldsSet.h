#pragma once
#include "data/SetOf.h"
#include "payroll/gzAccountfield.h"
#include "payroll/gzFormulaCheck.h"

// The wage items of one account set in calculation order. Creating an item adds its column to the
// set's wage table in the same transaction; items go only with their set. Every write of an item,
// by whichever entry point, passes the formula check first.
class TgzAccountfieldsSet : public TSetOf<RgzAccountfield> {
    Q_OBJECT
public:
    explicit TgzAccountfieldsSet(QObject* parent = nullptr);

    int OpenItems(int accountId);
    RgzAccountfield GetRecord() const override;

    // Adds the item column to the wage table; the table name must be a wage table name.
    static void AddColumn(const QString& table, const QString& column, int fieldType);
    static QString ColumnType(int fieldType);
    // Clears the total flag of every item of the set.
    static void ClearTotalFlags(int accountId);
    // Swap places with the neighbour above (below) in one transaction; true when the item moved.
    bool MoveUp(const RgzAccountfield& item);
    bool MoveDown(const RgzAccountfield& item);
    // The move as every workstation makes it, on its connection, in one transaction (or as part of
    // the caller's): the item swaps places with the item step places away. The account set's row
    // is held first, as by every write of an item, so the writes to one set follow one another and
    // each reads the places the one before left.
    static bool MoveItem(TDatabase& db, int itemId, int step);

    // The formula check of the record against the items of its set as stored: refused, or what it
    // gives on the sample row.
    static RgzFormulaTrial TryFormula(const RgzAccountfield& record);
    // "账套 / 项目: reason" for every stored formula that no longer compiles (written before the
    // check, or its earlier items were renamed or moved since).
    static QStringList BrokenFormulas();

    // The other items of the set lost their total flag with the write; the list shows it too.
    void Mirror(const RgzAccountfield& record) override;

    TField* IdFld;
    TField* AcountIdFld;
    TField* TableNameFld;
    TField* FieldTypeFld;
    TField* FieldLabelFld;
    TField* FieldIndexFld;
    TField* FieldFormulaFld;
    TField* FieldNoteFld;
    TField* IsTotalFld;
    TField* IsTotalTextFld;
    TField* XiaoshuFld;

protected:
    // Refuses an empty or too long label, one with a single quote and a decimal count outside 0..12
    // (EAppError), and a formula the check refuses (telling the user why, with the place marked).
    bool Accept(const RgzAccountfield& record) override;
    // A new item gets the next global Id, its set's largest FieldIndex plus 1 and its column; a
    // total item takes the flag from every other item of its set. An update leaves the place to
    // the moves and gives the record the place it has.
    int Write(RgzAccountfield& record) override;
    // Tells that the item is gone (another workstation deleted it or its set).
    QString NotWritten(const RgzAccountfield& record) const override;

private:
    int InsertItem(RgzAccountfield& record);
    int UpdateItem(RgzAccountfield& record);
    void MirrorTotal(const RgzAccountfield& total);
    // Holds the account set's row until the commit; false when the set is gone.
    static bool LockAccount(TDatabase& db, int accountId);
};
