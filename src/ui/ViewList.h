#pragma once

// The operations a list offers to the generic picker "选择" (TListPickFrm): a new record through
// the list's own editor, the current record edited or deleted, and the current record accepted.
// Every list asks before it deletes: Delete puts the question and only an OK reaches
// DeleteCurrent, so no list can forget it.
class IViewList {
public:
    virtual ~IViewList() = default;

    // Opens the list's editor for a new record.
    virtual void Add() = 0;
    // Opens the list's editor for the current record.
    virtual void Edit() = 0;
    // Asks "确定要删除记录吗?" and deletes the current record on OK; true when it was deleted.
    bool Delete();
    // Whether the picker may close with the current record (typically handed to a callback).
    virtual bool Accept() = 0;

    // The question Delete puts: warning, OK and Cancel; true only for OK.
    static bool ConfirmRecordDelete();

protected:
    // Deletes the current record once the user agreed; true when it is gone.
    virtual bool DeleteCurrent() = 0;
};
