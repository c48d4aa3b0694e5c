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
        box.exec();
    }
};

DialogSink dialogSink;
MessageSink* currentSink = &dialogSink;

} // namespace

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
