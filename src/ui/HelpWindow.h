#pragma once
#include <QWidget>

class QLabel;
class QTextBrowser;

// The program's own help: the pages shipped in help/ beside the program, shown in a window of its own,
// so help opens on every machine, whether or not its desktop knows a program for web pages. There is
// one help window; asking for a topic brings it up in front of the window that asked, as that
// window's own (closing the window closes its help).
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows help/<topic>.htm; a topic without a page of its own shows the contents with a note.
    static THelpWindow* ShowTopic(const QString& topic, QWidget* owner = nullptr);
    // Shows a UTF-8 text file beside the program, such as readme.txt.
    static THelpWindow* ShowTextFile(const QString& name, QWidget* owner = nullptr);
    // The open help window, or nullptr.
    static THelpWindow* Instance();
    // The page of a topic beside the program, or an empty string when the topic has none.
    static QString PageFile(const QString& topic);
    static QString ContentsTopic() { return QStringLiteral("main2"); }

    // The topic whose page is shown (the contents when the asked topic had none), empty for a file.
    QString Topic() const { return FTopic; }
    QTextBrowser* Browser() const { return FBrowser; }
    QLabel* Note() const { return FNote; }

private:
    THelpWindow(QWidget* owner, Qt::WindowFlags flags);
    static THelpWindow* Open(QWidget* owner);
    void ShowPage(const QString& topic);
    void Present();
    void UpdateCaption();

    QString FTopic;
    QLabel* FNote;
    QTextBrowser* FBrowser;
};
