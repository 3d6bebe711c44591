/*
 * Holds the option store, the pick lists and the employee labels as statics made on first use.
 * Loading resets all three, then fills the labels from the options and loads the pick lists.
 */
#include "settings/Options.h"
#include "settings/EmployeeLabels.h"
#include "settings/KeyValue2.h"
#include "settings/PickListSet.h"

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
