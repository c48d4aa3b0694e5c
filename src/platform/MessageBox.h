#pragma once

#include <QMessageBox>
#include <QString>

namespace tavo {

enum class MessageIcon { None, Error };

// Every message the program shows goes through the current sink: a modal box
// with one OK button and the application's title as its caption. Tests put a
// recorder in its place with ScopedMessageSink.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text, MessageIcon icon) = 0;
};

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::None);

// Asks a question in a modal box with the application's title; returns the
// button pressed. The text is shown as plain text, as every message is.
QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton);

class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

} // namespace tavo
