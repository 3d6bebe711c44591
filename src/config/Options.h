#pragma once

class TEmployeeLabels;
class TKeyValue2;
class TPickListSet;

// The options of the whole program, shared by every window.
TKeyValue2& Options();
TPickListSet& PickLists();
TEmployeeLabels& EmployeeLabels();

// Reads the options the forms need from the start (the employee field captions and the pick
// lists); called after every new connection.
void LoadOptions();
// Writes back what the program keeps for the session; called when it ends.
void SaveExitOptions();
// Forgets everything read, so the next access reads the database connected now.
void ResetOptions();
