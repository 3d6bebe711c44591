/*
 * Keeps the program-wide option store, pick lists and employee labels as function-local statics
 * created on first use; LoadOptions resets all three before rereading the labels and forcing the
 * pick lists to reload.
 */
#include "config/Options.h"
#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"
#include "config/PickListSet.h"

TKeyValue2& Options() {
    static TKeyValue2 options;
    return options;
}

TPickListSet& PickLists() {
    static TPickListSet lists;
    return lists;
}

TEmployeeLabels& EmployeeLabels() {
    static TEmployeeLabels labels;
    return labels;
}

void LoadOptions() {
    ResetOptions();
    EmployeeLabels().Load(Options());
    PickLists().Load(true);
}

void SaveExitOptions() {
    EmployeeLabels().SaveExit(Options());
}

void ResetOptions() {
    Options().Reset();
    PickLists().Reset();
    EmployeeLabels() = TEmployeeLabels();
}
