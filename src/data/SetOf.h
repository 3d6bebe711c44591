#pragma once
#include "data/Prompts.h"
#include "data/QuerySet.h"

// The record contract of a set: R is the plain record of its table (key Id first). A concrete set
// only says how a record and the current row convert into each other; saving a record, writing it
// without touching the list, and mirroring a written record into the list come from here.
template <typename R, typename Base = TQuerySet>
class TSetOf : public Base {
public:
    using Base::Base;

    virtual R GetRecord() const = 0;
    // Puts the record's values into the current row, which is being edited or inserted.
    virtual void SetRecord(const R& record) = 0;

    R AsData() const { return GetRecord(); }

    // Saves through the in-memory list: the row with record.Id is edited (when it is not in memory,
    // "没有定位到%d" is shown and nothing is written), a record without Id is appended. The record
    // receives its new Id. True when exactly one row was written.
    bool SaveRecord(R& record) {
        TDataSet& ds = this->DataSet();
        if (!ds.Active())
            ds.CreateDataSet();
        if (record.Id > 0) {
            if (!ds.Locate(this->KeyField()->FieldName(), record.Id)) {
                ShowInfo(QStringLiteral("没有定位到%1").arg(record.Id));
                return false;
            }
            ds.Edit();
        } else {
            ds.Append();
        }
        bool ok = false;
        try {
            SetRecord(record);
            ok = this->Save();
        } catch (...) {
            this->CancelIfEditing();
            throw;
        }
        if (!ok) {
            this->CancelIfEditing();
            return false;
        }
        this->PostIfEditing();
        record = GetRecord();
        return true;
    }

    // Writes the record (update when it has an Id, else insert with a new Id stored into it) without
    // changing the in-memory list; Mirror shows the result there afterwards.
    bool WriteRecord(R& record) {
        TDataSet& ds = this->DataSet();
        if (!ds.Active())
            ds.CreateDataSet();
        const auto bookmark = ds.Bookmark();
        ds.DisableControls();
        bool ok = false;
        try {
            ds.Append();
            SetRecord(record);
            ok = this->Save();
            if (ok)
                record = GetRecord();
        } catch (...) {
            ds.Cancel();
            ds.EnableControls();
            throw;
        }
        ds.Cancel();
        ds.GotoBookmark(bookmark);
        ds.EnableControls();
        return ok;
    }

    // Shows a written record in the list: the row with its Id is updated, or a row is appended.
    void Mirror(const R& record) {
        TDataSet& ds = this->DataSet();
        if (!ds.Active())
            ds.CreateDataSet();
        if (record.Id > 0 && ds.Locate(this->KeyField()->FieldName(), record.Id))
            ds.Edit();
        else
            ds.Append();
        try {
            SetRecord(record);
            ds.Post();
        } catch (...) {
            ds.Cancel();
            throw;
        }
    }
};
