#pragma once
#include "payroll/gzFormulaValue.h"
#include <QList>
#include <QString>
#include <vector>

struct RgzNode;

// The functions a formula may call. Each knows its arity, the types it takes and the type it gives,
// and evaluates with the semantics of the SQL engines it is named after.
namespace gzFormulaFunctions {

enum class TId {
    Round, Trunc, Abs, Floor, Ceiling, Mod, Sign, Power, Greatest, Least, Coalesce, Nullif,
    Length, Substr, Left, Right, Upper, Lower, Trim, Replace, Iif, IsNull
};

// The function of that name (any letter case), or -1.
int Find(const QString& name);
QString Name(int id);
// The function an entry of Find stands for (ceil and ceiling are one function).
TId IdOf(int id);
// The names, for messages and help.
QStringList Names();

// Checks the argument types of the call and sets its result type; throws EgzFormulaError.
void Type(RgzNode& call);

// Evaluates a call whose arguments are already evaluated (conditional ones are not: Iif, Coalesce
// and IsNull are evaluated by the caller, see TgzFormula).
TgzFormulaValue Call(const RgzNode& call, const std::vector<TgzFormulaValue>& args);

} // namespace gzFormulaFunctions
