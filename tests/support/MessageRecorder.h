#pragma once

#include "controls/MessageBox.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavo::test {

struct ShownMessage {
    QString text;
    MessageIcon icon;
};

struct AskedQuestion {
    QString text;
    QString yes;
    QString no;
    // The middle button of a three-way question; empty for two buttons.
    QString other;
};

// Stands in for the message box while it lives: records what would be shown
// and answers questions as told.
class MessageRecorder final : public MessageSink {
public:
    MessageRecorder()
        : scope_(*this)
    {
    }
    void Show(const QString& text, MessageIcon icon) override { messages.push_back({ text, icon }); }
    bool Ask(const QString& text, const QString& yes, const QString& no) override
    {
        questions.push_back({ text, yes, no, {} });
        return answer;
    }
    Choice Choose(const QString& text, const QString& first, const QString& second, const QString& last) override
    {
        questions.push_back({ text, first, last, second });
        return choice ? *choice : answer ? Choice::First : Choice::Last;
    }

    // The texts of the messages shown, in order.
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const auto& message : messages)
            texts.push_back(message.text);
        return texts;
    }

    std::vector<ShownMessage> messages;
    // Questions asked, and the answer every one of them gets (true: yes).
    std::vector<AskedQuestion> questions;
    bool answer = false;
    // The answer to a three-way question when given; else answer's.
    std::optional<Choice> choice;

private:
    ScopedMessageSink scope_;
};

} // namespace tavo::test
