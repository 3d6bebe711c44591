/*
 * Gives the program one replaceable desktop for opening URLs, starting programs and finding
 * executables. Desktop() returns the installed implementation, or a static one that forwards to
 * Qt's desktop services, QProcess and QStandardPaths. SetDesktop swaps the installed pointer and
 * returns the old one, which lets a scope put it back. TRecordingDesktop only records requests and
 * answers with its Result.
 */
#include "data/Desktop.h"
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

class TSystemDesktop : public IDesktop {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
    QString FindProgram(const QString& name) override { return QStandardPaths::findExecutable(name); }
};

// The installed pointer lives in a function-local static; nullptr means the system desktop is
// used.
IDesktop*& Installed() {
    static IDesktop* desktop = nullptr;
    return desktop;
}

} // namespace

IDesktop& Desktop() {
    static TSystemDesktop system;
    return Installed() ? *Installed() : system;
}

IDesktop* SetDesktop(IDesktop* desktop) {
    IDesktop* previous = Installed();
    Installed() = desktop;
    return previous;
}

bool TRecordingDesktop::OpenUrl(const QUrl& url) {
    Opened << url;
    return Result;
}

bool TRecordingDesktop::StartDetached(const QString& program, const QStringList& arguments) {
    Started << (QStringList{program} + arguments);
    return Result;
}

QString TRecordingDesktop::FindProgram(const QString& name) {
    // The path is made up from the name and is not looked up; an unknown name gives an empty
    // string.
    return Programs.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}
