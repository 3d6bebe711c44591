#pragma once
#include "personnel/EmpTrial.h"
#include "personnel/Empback.h"
#include "personnel/Empimg.h"
#include "personnel/Employee.h"

// Everything the profile shows of one employee.
struct REmployees {
    REmployee Employee;
    REmpback Departure;
    REmpTrial Probation;
    REmpimgs Images;
    TPicture Photo; // empty when he has none
};
