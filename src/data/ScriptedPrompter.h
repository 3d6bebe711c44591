#pragma once
#include "data/Prompts.h"
#include <QQueue>

// The prompter of tests: records every request and answers from queues. An empty queue answers
// a message with its default button, an input with "cancelled" and a file dialog with "cancelled".
class TScriptedPrompter : public IPrompter {
public:
    TPromptButton Message(const TMessageRequest& request) override;
    std::optional<QString> Input(const TInputRequest& request) override;
    QString File(const TFileRequest& request) override;

    QList<TMessageRequest> Messages;
    QList<TInputRequest> Inputs;
    QList<TFileRequest> Files;
    QQueue<TPromptButton> ButtonAnswers;
    QQueue<std::optional<QString>> InputAnswers;
    QQueue<QString> FileAnswers;

    // The message texts in the order shown.
    QStringList Texts() const;
    QString LastText() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }
    void Clear();
};
