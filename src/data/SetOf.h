#pragma once
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/FieldMap.h"
#include "data/Prompts.h"
#include "data/QuerySet.h"
#include "data/Transaction.h"

// The record contract of a set: R is the plain record of its table (key Id first). A record is
// written from R itself, never through the list's cursor, in one transaction (or as part of the
// caller's); it receives its Id, and the list shows it, only once that transaction has committed,
// so a write that failed leaves both as they were. A concrete set binds its fields to the members
// of R; the row <-> record copies, the statements and their parameters follow from the bindings.
template <typename R, typename Base = TQuerySet>
class TSetOf : public Base {
public:
    using Base::Base;

    // The current row as a record; a record into the current row, which is being edited or inserted.
    virtual R GetRecord() const {
        R record;
        FMap.Load(record);
        return record;
    }
    virtual void SetRecord(const R& record) { FMap.Store(record); }
    R AsData() const { return GetRecord(); }

    // The windows' entry point: writes the record, then shows it in the list. A record with an Id
    // must be in the list (otherwise "没有定位到%d" is shown and nothing is written). True when
    // exactly one row was written; the record then carries what was written, its new Id included.
    bool SaveRecord(R& record) {
        RequireTable();
        if (record.Id > 0 && !InList(record.Id)) {
            ShowInfo(QStringLiteral("没有定位到%1").arg(record.Id));
            return false;
        }
        QList<R> one{record};
        if (!Store(one, true))
            return false;
        record = one.first();
        return true;
    }

    // Writes the record without touching the list; Mirror shows it there afterwards.
    bool WriteRecord(R& record) {
        QList<R> one{record};
        if (!Store(one, false))
            return false;
        record = one.first();
        return true;
    }

    // Writes every record in one transaction without touching the list: all or none. The records
    // receive their Ids only when every one was written.
    bool WriteRecords(QList<R>& records) { return Store(records, false); }

    // Shows a written record in the list: the row with its Id is updated, or a row is appended.
    virtual void Mirror(const R& record) {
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

protected:
    template <typename T> void Bind(TField* field, T R::*member) { FMap.Bind(field, member); }

    // Asked by every write before the write transaction begins, for each record: a record the set
    // must not store is refused with EAppError, or answered false once the user was told or declined.
    virtual bool Accept(const R&) { return true; }

    // Inside the write transaction: writes the record and answers the rows changed. A record with
    // an Id is updated; one without receives the next key and is inserted.
    virtual int Write(R& record) {
        if (record.Id > 0)
            return Db().ExecSQL(UpdateSql(), Params(record));
        record.Id = Db().NewKey(this->TableName(), this->KeyField()->FieldName());
        BeforeInsert(record);
        return Db().ExecSQL(InsertSql(), Params(record));
    }
    // Inside the write transaction, once a new record has its Id, just before its insert.
    virtual void BeforeInsert(R&) {}
    // What the user is told when the write of the record changed no row (typically: another
    // workstation deleted it); empty says nothing beyond the false answer.
    virtual QString NotWritten(const R&) const { return {}; }

    QString InsertSql() const {
        QStringList columns, values;
        for (const TField* f : FMap.Fields()) {
            columns << u'[' + f->FieldName() + u']';
            values << u':' + f->FieldName();
        }
        return QStringLiteral("insert into %1(%2)values(%3)")
            .arg(this->TableName(), columns.join(u','), values.join(u','));
    }
    // Sets every bound field but the key and the left-out ones.
    QString UpdateSql(const QList<const TField*>& leftOut = {}) const {
        QStringList sets;
        for (const TField* f : FMap.Fields())
            if (f != this->KeyField() && !leftOut.contains(f))
                sets << QStringLiteral("[%1]=:%1").arg(f->FieldName());
        return QStringLiteral("update %1 set %2 where [%3]=:%3")
            .arg(this->TableName(), sets.join(u','), this->KeyField()->FieldName());
    }
    TDBParameters Params(const R& record, const QList<const TField*>& leftOut = {}) const {
        return FMap.Params(record, leftOut);
    }

private:
    bool InList(int id) {
        TDataSet& ds = this->DataSet();
        return ds.Active() && ds.Locate(this->KeyField()->FieldName(), id);
    }

    void RequireTable() const {
        if (!this->KeyField())
            throw EAppError(QStringLiteral("%1 没有声明要保存的表").arg(this->metaObject()->className()));
    }

    bool Store(QList<R>& records, bool mirror) {
        RequireTable();
        for (const R& record : records)
            if (!Accept(record))
                return false;
        QList<R> written = records;
        const qsizetype failed = WriteAll(written, mirror);
        if (failed >= 0) {
            // Told once the write lock is released: other workstations must not wait on the message.
            const QString message = NotWritten(records[failed]);
            if (!message.isEmpty())
                ShowInfo(message);
            return false;
        }
        records = std::move(written);
        return true;
    }

    // The position of the record that changed no row, after rolling everything back; -1 once every
    // record was written and committed.
    qsizetype WriteAll(QList<R>& written, bool mirror) {
        TTransaction transaction;
        for (qsizetype i = 0; i < written.size(); ++i)
            if (Write(written[i]) != 1)
                return i;
        if (mirror)
            transaction.AfterCommit(this, [this, written] {
                for (const R& record : written)
                    Mirror(record);
            });
        transaction.Commit();
        return -1;
    }

    TFieldMap<R> FMap;
};
