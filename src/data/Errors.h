#pragma once
#include <QString>
#include <exception>

// The error family every command guard understands. Messages are the user's language and are shown
// as they stand; what() returns the same text for logs and test output.
class EAppError : public std::exception {
public:
    explicit EAppError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A statement the engine refused: its message, CR LF, and the SQL text as the caller wrote it.
// The engine's own code (SQLSTATE on PostgreSQL, the result code on SQLite) comes along for
// TDbErrorKind; it is empty for refusals of the program's own.
class EDatabaseError : public EAppError {
public:
    explicit EDatabaseError(const QString& engineMessage, const QString& sql = {}, QString engineCode = {})
        : EAppError(sql.isEmpty() ? engineMessage : engineMessage + QStringLiteral("\r\n") + sql),
          FEngineMessage(engineMessage), FSql(sql), FEngineCode(std::move(engineCode)) {}
    const QString& EngineMessage() const { return FEngineMessage; }
    const QString& Sql() const { return FSql; }
    const QString& EngineCode() const { return FEngineCode; }

private:
    QString FEngineMessage;
    QString FSql;
    QString FEngineCode;
};

// Ends a command quietly after its message has been shown (a refused right, a cancelled question).
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }
