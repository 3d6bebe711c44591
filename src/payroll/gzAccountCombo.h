#pragma once
#include "payroll/gzAccount.h"
#include <QVariant>

class QComboBox;

// The account-set combo: one item per account set in the order the account-set query gives them
// (by Id), showing the set's name and carrying a copy of its record.
void FillAccountCombo(QComboBox* combo);
// Selects the item of the set with that Id and answers true; selects nothing and answers false
// when no item has it (a Null Id included).
bool SelectAccount(QComboBox* combo, const QVariant& id);
// The record of the selected item; a record with Id -1 when nothing is selected.
RgzAccount SelectedAccount(const QComboBox* combo);
