/*
 * Function-local statics: each is created on its first call and shared by every later caller.
 */
#include "operators/CurrentOperator.h"

TOperator& CurrentOperator() {
    static TOperator current;
    return current;
}

ROperatorRight& CurrentOperatorRights() {
    static ROperatorRight rights;
    return rights;
}
