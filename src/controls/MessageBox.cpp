/*
 * Sends messages and questions through currentSink, which starts out pointing at dialogSink, whose
 * methods each build a modal box on the stack and wait for it to close. The free functions only
 * forward to the sink, so swapping that one pointer redirects them all. Questions are answered by
 * comparing the clicked button's address with the buttons added, and whatever is not a positive
 * match falls to the cautious answer.
 */
#include "controls/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tavo {
namespace {

class DialogSink final : public MessageSink {
public:
    void Show(const QString& text, MessageIcon icon) override
    {
        // The caption is the application's title, which Qt takes from the
        // executable's name: "TAVOPhoto".
        QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
            QCoreApplication::applicationName(), text, QMessageBox::Ok, QApplication::activeWindow());
        // Texts carry file names, which may look like markup.
        box.setTextFormat(Qt::PlainText);
        // Blocks in an event loop of its own: timers and other events are still handled before
        // this returns, so callers can be re-entered meanwhile.
        box.exec();
    }

    bool Ask(const QString& text, const QString& yes, const QString& no) override
    {
        QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, QMessageBox::NoButton,
            QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
        QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
        // Enter must not replace files of its own accord.
        box.setDefaultButton(noButton);
        // Closing the box by its title bar or with Escape then counts as a click on this button,
        // and Ask returns false.
        box.setEscapeButton(noButton);
        box.exec();
        return box.clickedButton() == yesButton;
    }

    Choice Choose(const QString& text, const QString& first, const QString& second, const QString& last) override
    {
        QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, QMessageBox::NoButton,
            QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
        QPushButton* secondButton = box.addButton(second, QMessageBox::AcceptRole);
        QPushButton* lastButton = box.addButton(last, QMessageBox::RejectRole);
        box.setDefaultButton(lastButton);
        box.setEscapeButton(lastButton);
        box.exec();
        // Both leading buttons share AcceptRole, so the role could not tell them apart; the
        // address does. The box owns its buttons, so the comparison has to come before it goes out
        // of scope.
        return box.clickedButton() == firstButton ? Choice::First
            : box.clickedButton() == secondButton ? Choice::Second
                                                  : Choice::Last;
    }
};

DialogSink dialogSink;
// A plain pointer that owns nothing: a sink put here must outlive its stay.
MessageSink* currentSink = &dialogSink;

} // namespace

void ShowMessage(const QString& text, MessageIcon icon)
{
    currentSink->Show(text, icon);
}

bool AskQuestion(const QString& text, const QString& yes, const QString& no)
{
    return currentSink->Ask(text, yes, no);
}

Choice AskChoice(const QString& text, const QString& first, const QString& second, const QString& last)
{
    return currentSink->Choose(text, first, second, last);
}

ScopedMessageSink::ScopedMessageSink(MessageSink& sink)
    : ScopedOverride(currentSink, &sink)
{
}

} // namespace tavo
