#pragma once
#include "config/OptionPage.h"

class QSpinBox;

// The pages "合同选项" and "证照选项": how many days ahead a reminder starts, 0 to 100, kept in one
// integer option (122 for contracts, 123 for certificates).
class TOptionDaysPage : public TOptionPage {
    Q_OBJECT
public:
    TOptionDaysPage(const QString& caption, int key, const QString& name, QWidget* parent = nullptr);

    // Stores the days when they were changed here.
    void Save() override;

    QSpinBox* Days() const { return FDays; }
    int Key() const { return FKey; }

private:
    int FKey;
    int FLoaded;
    QSpinBox* FDays;
};
