#include "controls/web/PictureQueue.h"

namespace tavo {
namespace {

// Runs at document creation, before the parser has made any <img>. The
// engine starts the load of an image the parser made only after the
// parser's task, and the observer is called before that: replacing the
// address there keeps the load from starting. The engine's look-ahead
// scanner, which would start loads from the page's bytes, is off
// (WebView::PrepareEngine).
const char Script[] = R"JS(
function (reportInView) {
    var limit = %1;
    // Held back, a picture shows an empty one made in the page, at the size
    // its tag gives: without an address its box would change, and every
    // picture given back would cost a layout of the whole page.
    var placeholder = 'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7';
    var held = new Map(); // picture -> its address
    // The pictures held, in the page's order, and the first not yet given
    // back: walking the map from its start for each picture would pass over
    // every one given back before (the engine keeps deleted entries in place
    // until it shrinks the map), a cost that grows with the page.
    var order = [];
    var cursor = 0;
    var loading = 0;
    var completeOf = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'complete');
    var srcOf = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'src');
    Object.defineProperty(HTMLImageElement.prototype, 'complete', {
        configurable: true,
        enumerable: completeOf.enumerable,
        get: function () { return held.has(this) ? false : completeOf.get.call(this); }
    });
    Object.defineProperty(HTMLImageElement.prototype, 'src', {
        configurable: true,
        enumerable: srcOf.enumerable,
        get: function () {
            return held.has(this) ? new URL(held.get(this), document.baseURI).href : srcOf.get.call(this);
        },
        set: function (value) {
            held.delete(this);
            this.removeAttribute('data-held-src');
            srcOf.set.call(this, value);
        }
    });
    function hold(image) {
        var address = image.getAttribute('src');
        if (held.has(image) || address === null || address === placeholder)
            return;
        held.set(image, address);
        order.push(image);
        // Kept in the document too, where scripts of other worlds (the
        // ticks) can find a held picture by its address.
        image.setAttribute('data-held-src', address);
        image.setAttribute('src', placeholder);
    }
    function finished(event) {
        event.target.removeEventListener('load', finished);
        event.target.removeEventListener('error', finished);
        --loading;
        next();
    }
    function release(image) {
        var address = held.get(image);
        held.delete(image);
        image.removeAttribute('data-held-src');
        if (image.getAttribute('src') !== placeholder)
            return; // given an address of its own since
        ++loading;
        image.addEventListener('load', finished);
        image.addEventListener('error', finished);
        image.setAttribute('src', address);
    }
    function next() {
        while (cursor < order.length && loading < limit) {
            var image = order[cursor];
            order[cursor++] = null;
            if (held.has(image))
                release(image);
        }
    }
    new MutationObserver(function (records) {
        records.forEach(function (record) {
            record.addedNodes.forEach(function (node) {
                if (node.nodeType !== Node.ELEMENT_NODE)
                    return;
                if (node.tagName === 'IMG')
                    hold(node);
                else if (node.firstElementChild)
                    node.querySelectorAll('img').forEach(hold);
            });
        });
        next();
    }).observe(document, { childList: true, subtree: true });

    // The page's pictures run down the page in its order, so the first in
    // view is found by halves.
    function putInViewFirst() {
        var images = document.images;
        var low = 0, high = images.length;
        while (low < high) {
            var middle = (low + high) >> 1;
            if (images[middle].getBoundingClientRect().bottom < 0)
                low = middle + 1;
            else
                high = middle;
        }
        var addresses = [];
        for (var i = low; i < images.length; ++i) {
            var image = images[i];
            var box = image.getBoundingClientRect();
            if (box.top > window.innerHeight)
                break;
            if (box.bottom < 0 || box.right < 0 || box.left > window.innerWidth)
                continue;
            if (held.has(image))
                release(image);
            if (!completeOf.get.call(image))
                addresses.push(srcOf.get.call(image));
        }
        if (addresses.length > 0)
            reportInView(addresses);
    }
    var checking = false;
    function checkSoon() {
        if (checking)
            return;
        checking = true;
        setTimeout(function () {
            checking = false;
            putInViewFirst();
        }, 50);
    }
    window.addEventListener('scroll', checkSoon, true);
    window.addEventListener('resize', checkSoon);
}
)JS";

} // namespace

QString PictureQueueScript(int inFlight)
{
    return QString::fromLatin1(Script).arg(inFlight);
}

} // namespace tavo
