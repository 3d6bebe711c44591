/*
 * Fills a combo box with the account sets, each item carrying its whole RgzAccount as data, and
 * selects or reads items by Id.
 */
#include "payroll/gzAccountCombo.h"
#include "payroll/gzAccountSet.h"
#include <QComboBox>

void FillAccountCombo(QComboBox* combo) {
    TgzAccountSet accounts;
    accounts.Open();
    TDataSet& ds = accounts.DataSet();
    combo->clear();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const RgzAccount record = accounts.GetRecord();
        combo->addItem(record.AcountName, QVariant::fromValue(record));
    }
    combo->setCurrentIndex(-1);
}

bool SelectAccount(QComboBox* combo, const QVariant& id) {
    bool isNumber = false;
    // A Null or non-numeric id leaves isNumber false, so the loop is skipped and the selection is
    // cleared.
    const int wanted = id.isNull() ? 0 : id.toInt(&isNumber);
    for (int i = 0; isNumber && i < combo->count(); ++i)
        if (combo->itemData(i).value<RgzAccount>().Id == wanted) {
            combo->setCurrentIndex(i);
            return true;
        }
    combo->setCurrentIndex(-1);
    return false;
}

RgzAccount SelectedAccount(const QComboBox* combo) {
    const int index = combo->currentIndex();
    if (index < 0) {
        RgzAccount none;
        // Id -1 marks no selection, apart from a record's default Id 0.
        none.Id = -1;
        return none;
    }
    return combo->itemData(index).value<RgzAccount>();
}
