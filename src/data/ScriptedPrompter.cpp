/*
 * Records every request in order and answers each from its own queue. When a queue is empty it
 * falls back to the default button, no input or an empty path.
 */
#include "data/ScriptedPrompter.h"

TPromptButton TScriptedPrompter::Message(const TMessageRequest& request) {
    Messages << request;
    return ButtonAnswers.isEmpty() ? request.DefaultButton : ButtonAnswers.dequeue();
}

std::optional<QString> TScriptedPrompter::Input(const TInputRequest& request) {
    Inputs << request;
    return InputAnswers.isEmpty() ? std::nullopt : InputAnswers.dequeue();
}

QString TScriptedPrompter::File(const TFileRequest& request) {
    Files << request;
    return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
}

QStringList TScriptedPrompter::Texts() const {
    QStringList texts;
    for (const auto& m : Messages)
        texts << m.Text;
    return texts;
}

// Clears the queued answers too, not only what was recorded.
void TScriptedPrompter::Clear() {
    Messages.clear();
    Inputs.clear();
    Files.clear();
    ButtonAnswers.clear();
    InputAnswers.clear();
    FileAnswers.clear();
}
