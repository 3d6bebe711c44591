#pragma once
#include "operators/Operator.h"
#include "operators/OperatorRightSet.h"

// The operator logged in at this workstation and the advanced rights loaded with the login.
TOperator& CurrentOperator();
ROperatorRight& CurrentOperatorRights();
