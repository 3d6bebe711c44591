#pragma once
#include "org/DeptPick.h"
#include "ui/zqRecordPickEdit.h"

// The department picker edit box: it shows the department's name and keeps its code in Hint; its
// value is the department's Id. "..." opens the department window in picking mode on the current
// code: "选定" puts the chosen department into the box, "不选" empties it.
class TDeptPickEdit : public TzqRecordPickEdit<RDepartment> {
    Q_OBJECT
public:
    explicit TDeptPickEdit(QWidget* parent = nullptr);

    QVariant Value() const override;
    // The department code of the box (Hint); empty when the box is empty.
    QString Code() const { return Hint(); }
    // Fills the box from stored values: emptied first, and holding a department with that Id,
    // code and name when the Id is not Null.
    void SetDepartment(const QVariant& id, const QString& code, const QString& name);

    // Replaces the modal step of the department window (tests).
    void SetRunner(TDeptPickFrm::TRunner runner) { FRunner = std::move(runner); }

protected:
    void Present(const RDepartment& record) override;
    bool RunPicker() override;

private:
    TDeptPickFrm::TRunner FRunner;
};
