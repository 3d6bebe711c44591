#pragma once
#include "personnel/EmpPick.h"
#include "ui/zqRecordPickEdit.h"

// The employee picker edit box: it shows the employee's name and keeps his Id in Tag; its value
// is that Id. "..." opens the employee picker on the employee the box holds.
class TEmpPickEdit : public TzqRecordPickEdit<REmployee> {
    Q_OBJECT
public:
    explicit TEmpPickEdit(QWidget* parent = nullptr);

    QVariant Value() const override;
    // Fills the box from stored values: emptied first, and holding an employee with that Id and
    // name when the Id is not Null.
    void SetEmployee(const QVariant& id, const QString& name);

    // Replaces the modal step of the picker (tests).
    void SetRunner(TEmpPickFrm::TRunner runner) { FRunner = std::move(runner); }

protected:
    void Present(const REmployee& record) override;
    bool RunPicker() override;

private:
    TEmpPickFrm::TRunner FRunner;
};
