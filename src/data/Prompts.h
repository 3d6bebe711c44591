#pragma once
#include <QList>
#include <QString>
#include <optional>

enum class TPromptIcon { None, Information, Warning, Question, Critical };
enum class TPromptButton { Ok, Cancel, Yes, No };

// One message box as the program asks for it: the text exactly as the system frames it.
struct TMessageRequest {
    QString Caption;
    QString Text;
    TPromptIcon Icon = TPromptIcon::Information;
    QList<TPromptButton> Buttons{TPromptButton::Ok};
    TPromptButton DefaultButton = TPromptButton::Ok;
};

struct TInputRequest {
    QString Caption;
    QString Label;
    QString Text;
};

struct TFileRequest {
    enum Kind { OpenFile, SaveFile, PickFolder };
    Kind Mode = OpenFile;
    QString Caption;
    QString Folder; // where the dialog starts
    QString Filter;        // "Fr3文件|*.Fr3|所有文件|*.*" or Qt's "Text (*.txt);;All (*)"
    QString DefaultSuffix; // for SaveFile
};

// Everything the program asks the user goes through one replaceable prompter: the program installs
// the widget one, tests a scripted one that records every text and answers from a queue.
class IPrompter {
public:
    virtual ~IPrompter() = default;
    virtual TPromptButton Message(const TMessageRequest& request) = 0;
    virtual std::optional<QString> Input(const TInputRequest& request) = 0;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString File(const TFileRequest& request) = 0;
};

IPrompter& Prompter();
// Installs a prompter (not owned) and returns the previous one; nullptr restores the default.
IPrompter* SetPrompter(IPrompter* prompter);

// Installs a prompter for the lifetime of the scope.
class TPrompterScope {
public:
    explicit TPrompterScope(IPrompter& prompter) : FPrevious(SetPrompter(&prompter)) {}
    ~TPrompterScope() { SetPrompter(FPrevious); }
    TPrompterScope(const TPrompterScope&) = delete;
    TPrompterScope& operator=(const TPrompterScope&) = delete;

private:
    IPrompter* FPrevious;
};

QString ApplicationTitle();

// The information box of nearly every message: CR LF, the text and a TAB, one OK button.
void ShowInfo(const QString& text);
// "\r您确定要删除 %s 吗?\t\t" with OK and Cancel; an empty name reads "当前记录". True only for OK.
bool ConfirmDelete(const QString& name);
// A plain box with the text as it stands.
void ShowMessage(const QString& text);
void ShowWarning(const QString& text);
// A Yes/No question; true for Yes.
bool AskYesNo(const QString& text, bool defaultYes = true);
// OK/Cancel question; true for OK.
bool AskOkCancel(const QString& text, bool defaultOk = true);
std::optional<QString> InputBox(const QString& caption, const QString& label, const QString& text = {});
QString OpenFileDialog(const QString& caption, const QString& filter, const QString& folder = {});
QString SaveFileDialog(const QString& caption, const QString& filter, const QString& defaultSuffix,
                       const QString& folder = {});
QString FolderDialog(const QString& caption, const QString& folder = {});
