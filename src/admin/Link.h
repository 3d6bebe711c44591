#pragma once
#include <QList>
#include <QString>

class IDesktop;

// A shortcut of the Tools menu: a web page, a document, or a program with its parameters.
struct RLink {
    int Id = -1;
    int GroupId = 0;
    QString Title;
    QString lpFile;       // "IEXPLORE.EXE" for a web link, else a document or program path
    QString lpParameters; // the address of a web link, else the program's parameters
    QString Note;
};

class TLink {
public:
    static QList<RLink> LoadAll();
    // False when no link has the Id.
    static bool Load(int id, RLink& link);
    // Opens the address or document with the desktop's program, or starts the program with its
    // parameters as an argument list (never through a shell). False when nothing could be started.
    static bool Run(const RLink& link);
};
