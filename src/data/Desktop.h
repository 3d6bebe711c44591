#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// What the program asks of the desktop: open a document or address with its program, start a
// program with an argument list (never through a shell), find a program on PATH. Tests install a
// recording desktop instead.
class IDesktop {
public:
    virtual ~IDesktop() = default;
    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    virtual QString FindProgram(const QString& name) = 0;
};

IDesktop& Desktop();
// Installs a desktop (not owned) and returns the previous one; nullptr restores the real one.
IDesktop* SetDesktop(IDesktop* desktop);

class TDesktopScope {
public:
    explicit TDesktopScope(IDesktop& desktop) : FPrevious(SetDesktop(&desktop)) {}
    ~TDesktopScope() { SetDesktop(FPrevious); }
    TDesktopScope(const TDesktopScope&) = delete;
    TDesktopScope& operator=(const TDesktopScope&) = delete;

private:
    IDesktop* FPrevious;
};

// The desktop of tests: remembers what was asked and answers with Result.
class TRecordingDesktop : public IDesktop {
public:
    bool OpenUrl(const QUrl& url) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;
    QString FindProgram(const QString& name) override;

    QList<QUrl> Opened;
    QList<QStringList> Started; // program first, then its arguments
    QStringList Programs;       // names FindProgram knows; found as /usr/bin/<name>
    bool Result = true;
};
