#pragma once

#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>

class QWebEnginePage;

namespace tavo {

// Carries the page's commands to us, one web channel message per command: in
// the order the page raised them, each once, however fast they come. A
// navigation would not do: each new one cancels the one before it.
//
// A script injected into every document the page ever shows (a new render
// process included) gives the page's PicOnclick and CBOnclick, rebuilt from
// their own source, a `location` whose href setter sends the assigned text
// here. The page's own bytes stay as written. The same script paces the
// page's pictures and reports those in view here (PictureQueue.h).
class PageCommandChannel : public QObject {
    Q_OBJECT

public:
    // Receives the command in the address form the page command handler
    // reads: each "%" as "%25" and each space as "%20".
    using Receiver = std::function<void(const std::string& address)>;
    // Receives the addresses of the pictures in view still loading, as the
    // page resolved them, top to bottom (PictureQueue.h).
    using InViewReceiver = std::function<void(const QStringList& addresses)>;

    PageCommandChannel(QWebEnginePage* page, Receiver receiver, InViewReceiver inView);

    // Called by the page's relay, with the assigned text as hex UTF-16 so that
    // every text, even one with lone surrogates, arrives unchanged.
    Q_INVOKABLE void command(const QString& hexText);
    // Called by the page's picture queue when the user has scrolled.
    Q_INVOKABLE void picturesInView(const QStringList& addresses);
    // Called by the page when its document has been parsed, long before a
    // big page's pictures have all loaded.
    Q_INVOKABLE void documentReady();

signals:
    void DocumentReady();

private:
    void Deliver();

    Receiver receiver_;
    InViewReceiver inView_;
    // A receiver that opens a message box lets the next command in while it
    // waits; that one waits here for its turn.
    std::deque<std::string> waiting_;
    bool delivering_ = false;
};

} // namespace tavo
