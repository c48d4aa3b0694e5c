// Called with the size of a batch, the batches asked for at once and the
// batch address's query word (PictureQueueScript); gives the function that
// the command relay calls with a function to report the pictures in view with.
// Runs at document creation, before the parser has made any <img>. The
// engine starts the load of an image the parser made only after the
// parser's task, and the observer is called before that: replacing the
// address there keeps the load from starting. The engine's look-ahead
// scanner, which would start loads from the page's bytes, is off
// (WebView::PrepareEngine).
(function (batchSize, batchesAtOnce, batchQuery) {
    return function (reportInView) {
        // Held back, a picture shows an empty one made in the page, at the size
        // its tag gives: without an address its box would change, and every
        // picture given back would cost a layout of the whole page.
        var placeholder = 'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7';
        var held = new Map(); // picture -> its address, until its thumbnail shows
        var asked = new Set(); // of the held, those in a batch on its way
        // The pictures held, in the page's order, and the first not yet asked
        // for: walking the map from its start for each batch would pass over
        // every one given back before (the engine keeps deleted entries in place
        // until it shrinks the map), a cost that grows with the page.
        var order = [];
        var cursor = 0;
        var batches = 0;
        var completeOf = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'complete');
        var srcOf = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'src');
        function resolved(address) { return new URL(address, document.baseURI).href; }
        Object.defineProperty(HTMLImageElement.prototype, 'complete', {
            configurable: true,
            enumerable: completeOf.enumerable,
            get: function () { return held.has(this) ? false : completeOf.get.call(this); }
        });
        // A picture showing its thumbnail's bytes keeps its own address in
        // data-address, where scripts of other worlds (the ticks) find it too.
        Object.defineProperty(HTMLImageElement.prototype, 'src', {
            configurable: true,
            enumerable: srcOf.enumerable,
            get: function () {
                var address = this.getAttribute('data-address');
                return address !== null ? resolved(address) : srcOf.get.call(this);
            },
            set: function (value) {
                held.delete(this);
                asked.delete(this);
                this.removeAttribute('data-address');
                srcOf.set.call(this, value);
            }
        });
        function hold(image) {
            var address = image.getAttribute('src');
            // One shown from its bytes, moved or copied, keeps what it shows.
            if (held.has(image) || address === null || address === placeholder || image.hasAttribute('data-address'))
                return;
            held.set(image, address);
            order.push(image);
            image.setAttribute('data-address', address);
            image.setAttribute('src', placeholder);
        }
        function show(image, address, thumbnail) {
            if (!held.has(image))
                return; // given an address of its own since
            held.delete(image);
            asked.delete(image);
            if (image.getAttribute('src') !== placeholder) {
                image.removeAttribute('data-address'); // given one by setAttribute
                return;
            }
            if (thumbnail !== '') {
                srcOf.set.call(image, thumbnail);
                return;
            }
            // None made: its own address gives the broken picture, as any
            // picture the page cannot show; after a batch that failed whole,
            // its thumbnail by a request of its own.
            image.removeAttribute('data-address');
            srcOf.set.call(image, address);
        }
        // One request for a batch of pictures, whose answer gives a line for
        // each as its thumbnail comes (ThumbnailStream.h).
        function ask(images) {
            var addresses = images.map(function (image) {
                asked.add(image);
                return held.get(image);
            });
            var request = new XMLHttpRequest();
            request.open('GET', resolved('/?' + batchQuery + '&' + addresses.map(function (address) {
                return 'picture=' + encodeURIComponent(resolved(address));
            }).join('&')));
            var taken = 0, position = 0;
            function take() {
                var text = request.responseText;
                for (var end; taken < images.length && (end = text.indexOf('\n', position)) >= 0;
                     position = end + 1, ++taken)
                    show(images[taken], addresses[taken], text.substring(position, end));
            }
            request.onprogress = take;
            request.onloadend = function () {
                if (request.status === 200)
                    take();
                for (; taken < images.length; ++taken)
                    show(images[taken], addresses[taken], '');
                --batches;
                next();
            };
            ++batches;
            request.send();
        }
        function next() {
            while (cursor < order.length && batches < batchesAtOnce) {
                var images = [];
                while (cursor < order.length && images.length < batchSize) {
                    var image = order[cursor];
                    order[cursor++] = null;
                    if (held.has(image) && !asked.has(image))
                        images.push(image);
                }
                if (images.length > 0)
                    ask(images);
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
            var unasked = [];
            for (var i = low; i < images.length; ++i) {
                var image = images[i];
                var box = image.getBoundingClientRect();
                if (box.top > window.innerHeight)
                    break;
                if (box.bottom < 0 || box.right < 0 || box.left > window.innerWidth)
                    continue;
                if (held.has(image)) {
                    addresses.push(resolved(held.get(image)));
                    if (!asked.has(image))
                        unasked.push(image);
                } else if (!image.hasAttribute('data-address') && !completeOf.get.call(image)) {
                    addresses.push(srcOf.get.call(image));
                }
            }
            // Asked for at once, past the batches of the page's order.
            if (unasked.length > 0)
                ask(unasked);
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
    };
})
