/*
 * Routes every message, input and file request through one process-wide prompter. That is the
 * installed one when set, otherwise a scripted fallback that answers with defaults, so code run
 * without a window never blocks. The message helpers differ only in framing, icon, buttons and
 * default, and all of them go through Ask, which puts the program title in the caption.
 */
#include "data/Prompts.h"
#include "data/ScriptedPrompter.h"

namespace {

// Returns the slot itself, so SetPrompter can overwrite it; the pointer is not owned and stays
// null until something is installed.
IPrompter*& Installed() {
    static IPrompter* prompter = nullptr;
    return prompter;
}

// Without an installed prompter (a tool, a test that forgot one) nothing may block on a window:
// messages are answered with their default button and recorded.
IPrompter& Fallback() {
    static TScriptedPrompter prompter;
    return prompter;
}

// Buttons is moved into the request; the result is whatever the prompter answers, which is the
// default button when a scripted one has no queued answer.
TPromptButton Ask(const QString& text, TPromptIcon icon, QList<TPromptButton> buttons, TPromptButton def) {
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = text;
    request.Icon = icon;
    request.Buttons = std::move(buttons);
    request.DefaultButton = def;
    return Prompter().Message(request);
}

} // namespace

IPrompter& Prompter() { return Installed() ? *Installed() : Fallback(); }

IPrompter* SetPrompter(IPrompter* prompter) {
    IPrompter* previous = Installed();
    Installed() = prompter;
    return previous;
}

QString ApplicationTitle() { return QStringLiteral("瑞禾工资管理系统"); }

void ShowInfo(const QString& text) {
    // Framed as CR LF, the text and a TAB, with OK as the only button, so the answer is ignored.
    Ask(QStringLiteral("\r\n") + text + u'\t', TPromptIcon::Information, {TPromptButton::Ok}, TPromptButton::Ok);
}

bool ConfirmDelete(const QString& name) {
    const QString shown = name.isEmpty() ? QStringLiteral("当前记录") : name;
    // OK is the default, so the fallback prompter confirms the delete.
    return Ask(QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(shown), TPromptIcon::Warning,
               {TPromptButton::Ok, TPromptButton::Cancel}, TPromptButton::Ok) == TPromptButton::Ok;
}

void ShowMessage(const QString& text) {
    Ask(text, TPromptIcon::None, {TPromptButton::Ok}, TPromptButton::Ok);
}

void ShowWarning(const QString& text) {
    Ask(text, TPromptIcon::Warning, {TPromptButton::Ok}, TPromptButton::Ok);
}

bool AskYesNo(const QString& text, bool defaultYes) {
    return Ask(text, TPromptIcon::Question, {TPromptButton::Yes, TPromptButton::No},
               defaultYes ? TPromptButton::Yes : TPromptButton::No) == TPromptButton::Yes;
}

bool AskOkCancel(const QString& text, bool defaultOk) {
    return Ask(text, TPromptIcon::Question, {TPromptButton::Ok, TPromptButton::Cancel},
               defaultOk ? TPromptButton::Ok : TPromptButton::Cancel) == TPromptButton::Ok;
}

// The fallback prompter answers with no value unless an input answer is queued.
std::optional<QString> InputBox(const QString& caption, const QString& label, const QString& text) {
    return Prompter().Input({caption, label, text});
}

QString OpenFileDialog(const QString& caption, const QString& filter, const QString& folder) {
    TFileRequest request;
    request.Mode = TFileRequest::OpenFile;
    request.Caption = caption;
    request.Filter = filter;
    request.Folder = folder;
    return Prompter().File(request);
}

QString SaveFileDialog(const QString& caption, const QString& filter, const QString& defaultSuffix,
                       const QString& folder) {
    TFileRequest request;
    request.Mode = TFileRequest::SaveFile;
    request.Caption = caption;
    request.Filter = filter;
    request.DefaultSuffix = defaultSuffix;
    request.Folder = folder;
    return Prompter().File(request);
}

QString FolderDialog(const QString& caption, const QString& folder) {
    TFileRequest request;
    request.Mode = TFileRequest::PickFolder;
    request.Caption = caption;
    request.Folder = folder;
    return Prompter().File(request);
}
