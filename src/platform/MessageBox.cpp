#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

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
        box.exec();
    }
};

DialogSink dialogSink;
MessageSink* currentSink = &dialogSink;

} // namespace

QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void ShowMessage(const QString& text, MessageIcon icon)
{
    currentSink->Show(text, icon);
}

ScopedMessageSink::ScopedMessageSink(MessageSink& sink)
    : previous_(currentSink)
{
    currentSink = &sink;
}

ScopedMessageSink::~ScopedMessageSink()
{
    currentSink = previous_;
}

} // namespace tavo
