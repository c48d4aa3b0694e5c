#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

class WebView;

// Shows on the thumbnail page which of its pictures are listed elsewhere:
// their boxes ticked, the others clear. A box's state is set, not clicked,
// so the page raises no command; a click on a ticked box then clears it and
// raises its command as ever. A box is known by its picture's address in the
// page's own <img src>, sent as data, so no name is ever read as script.
class PageTicks : public QObject {
    Q_OBJECT

public:
    // For each path, whether that picture is listed.
    using Listed = std::function<std::vector<bool>(const std::vector<std::string>& paths)>;

    // Shows the ticks whenever a page's document is ready or has loaded, a
    // page the view brings back after its render process died included.
    PageTicks(WebView& view, Listed listed);

    // Shows them again, after the list changed.
    void Show();

private:
    void ShowNewPage();

    WebView& view_;
    Listed listed_;
    // The pictures of the page shown, in its order.
    std::vector<std::string> paths_;
};

} // namespace tavo
