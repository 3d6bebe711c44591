#pragma once
#include "data/DataSet.h"
#include "data/SetOf.h"
#include "personnel/TextWidths.h"

// The pattern of the small lists of one employee (relations, work history, education): a table
// keyed by Id with an EmpId, one record type, written through TSetOf so a record receives its Id
// only once its write has committed. TSet is the concrete set.
template <typename TSet, typename R> class TEmpRecordSet : public TSetOf<R> {
public:
    using TSetOf<R>::TSetOf;

    // The employee's rows in Id order.
    int OpenFor(int empId) {
        return this->Open(QStringLiteral("select * from %1 where EmpId=:EmpId order by Id").arg(this->TableName()),
                          {MakeParam(QStringLiteral("EmpId"), empId)});
    }
    R GetData() const { return this->GetRecord(); }
    void SetData(const R& record) { this->SetRecord(record); }

    // Inserts (record.Id 0) or updates the record without a list; true when its row was written.
    static bool StoreData(R& record) {
        TSet set;
        return set.WriteRecord(record);
    }
    // StoreData, then the list shows the record: its row updated, or appended.
    bool SaveData(R& record) {
        if (!this->WriteRecord(record))
            return false;
        this->Mirror(record);
        return true;
    }
    // Deletes the current row from the table and, once that is committed, from the list.
    bool RemoveCurrent() {
        const TDataSet& ds = this->DataSet();
        if (!ds.Active() || ds.IsEmpty())
            return false;
        return this->DeleteById(this->KeyField()->AsInteger());
    }

protected:
    bool Accept(const R& record) override {
        TTextWidths::Check(this->TableName(), this->Params(record), [this](const QString& column) {
            const TField* field = this->DataSet().FindField(column);
            return field ? field->DisplayLabel() : QString();
        });
        return true;
    }
};
