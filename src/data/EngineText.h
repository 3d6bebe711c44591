#pragma once
#include "data/DBParameter.h"
#include <QString>

class QSqlError;

// What an engine said about a statement it refused, as EDatabaseError carries it.
QString EngineText(const QSqlError& error);

// The same for a statement that had values bound, without any of them: the PostgreSQL driver sends
// the values inside the statement text, and the server echoes that text, the failing row and the
// offending key in its error. Only the primary message and the error code stay, and a bound value
// quoted in the primary message is replaced by its parameter's name (":Name").
QString EngineTextWithoutValues(const QSqlError& error, const TDBParameters& bound);
