#pragma once

#include "platform/MessageBox.h"

#include <QString>
#include <vector>

namespace tavo::test {

struct ShownMessage {
    QString text;
    MessageIcon icon;
};

// Stands in for the message box while it lives: records what would be shown.
class MessageRecorder final : public MessageSink {
public:
    MessageRecorder()
        : scope_(*this)
    {
    }
    void Show(const QString& text, MessageIcon icon) override { messages.push_back({ text, icon }); }

    std::vector<ShownMessage> messages;

private:
    ScopedMessageSink scope_;
};

} // namespace tavo::test
