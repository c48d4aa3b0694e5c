#pragma once

#include "core/base/ScopedOverride.h"

#include <QString>

namespace tavo {

enum class MessageIcon { None, Error };

// The button of a three-way question the user took.
enum class Choice { First, Second, Last };

// Every message the program shows goes through the current sink: a modal box
// with one OK button and the application's title as its caption. Tests put a
// recorder in its place with ScopedMessageSink.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text, MessageIcon icon) = 0;
    // A question with two buttons; true when the user takes the first. A
    // sink that cannot ask shows the question and takes the cautious answer.
    virtual bool Ask(const QString& text, const QString& /*yes*/, const QString& /*no*/)
    {
        Show(text, MessageIcon::None);
        return false;
    }
    // A question with three buttons, the last of which is the cautious one.
    virtual Choice Choose(const QString& text, const QString& first, const QString& /*second*/, const QString& last)
    {
        return Ask(text, first, last) ? Choice::First : Choice::Last;
    }
};

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::None);

// Asks the user a question in a modal box with the buttons yes and no, the
// application's title as its caption; true for yes. Closing the box is no.
bool AskQuestion(const QString& text, const QString& yes, const QString& no);

// The same with three buttons; closing the box, Enter and Escape take the last.
Choice AskChoice(const QString& text, const QString& first, const QString& second, const QString& last);

class ScopedMessageSink : public ScopedOverride<MessageSink*> {
public:
    explicit ScopedMessageSink(MessageSink& sink);
};

} // namespace tavo
