#pragma once
#include "data/QuerySet.h"
#include "payroll/gzAccountfield.h"

// The wage items of one account set in calculation order. Creating an item adds its column to the
// set's wage table in the same transaction; items go only with their set.
class TgzAccountfieldsSet : public TQuerySet {
    Q_OBJECT
public:
    explicit TgzAccountfieldsSet(QObject* parent = nullptr);

    int OpenItems(int accountId);
    RgzAccountfield GetRecord() const;
    // Puts the record into the current row, which is being edited or inserted.
    void SetRecord(const RgzAccountfield& record);

    // Writes the current row in one transaction: a new item gets the next global Id, its set's
    // largest FieldIndex plus 1 and its column; a total item takes the flag from every other item of
    // its set. A formula the check refuses throws EAppError before anything is written.
    bool Save();
    // The windows' entry point: refuses a formula the check refuses (with its message), tries an
    // acceptable one on the engine and asks before saving one the engine rejects (default No), then
    // saves through the list. The record receives its Id, column name and FieldIndex.
    bool SaveRecord(RgzAccountfield& record);

    // Adds the item column to the wage table; the table name must be a wage table name.
    static void AddColumn(const QString& table, const QString& column, int fieldType);
    static QString ColumnType(int fieldType);
    // Clears the total flag of every item of the current row's set.
    void ClearTotalFlags();
    // Swap places with the neighbour above (below) in one transaction; true when the item moved.
    bool MoveUp(const RgzAccountfield& item);
    bool MoveDown(const RgzAccountfield& item);

    // The engine's message and the names the calculation will not replace, when the formula of the
    // record fails on the engine; empty when it evaluates.
    static QString TryFormula(const RgzAccountfield& record);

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

private:
    void MirrorTotal(const RgzAccountfield& total);
    bool Move(const RgzAccountfield& item, int step);
};
