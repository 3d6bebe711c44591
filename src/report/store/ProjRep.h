#pragma once
#include "report/store/zqRep.h"

// The report of every print command of the program: the company's data and the operator's login
// name are its first variables.
class TProjRep : public TRep {
public:
    TProjRep();
};
