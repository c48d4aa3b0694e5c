#pragma once

#include "controls/MessageBox.h"

#include <QString>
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
        questions.push_back({ text, yes, no });
        return answer;
    }

    std::vector<ShownMessage> messages;
    // Questions asked, and the answer every one of them gets (true: yes).
    std::vector<AskedQuestion> questions;
    bool answer = false;

private:
    ScopedMessageSink scope_;
};

} // namespace tavo::test
