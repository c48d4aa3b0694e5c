// Called with Qt's own web channel client, the name of the channel's object
// and the picture queue (PictureQueue.js). The script runs at document
// creation, before the page's functions exist, so it rebuilds them at the
// latest when the document is ready and before any click reaches the page (a
// capturing listener on the window runs before the clicked element's own
// handler).
/* global qt */
(function (QWebChannel, objectName, pictureQueue) {
    var waiting = [];
    var sink = null;
    var connecting = false;
    var users = [];
    function connect() {
        if (connecting || !window.qt || !qt.webChannelTransport)
            return;
        connecting = true;
        new QWebChannel(qt.webChannelTransport, function (channel) {
            sink = channel.objects[objectName];
            waiting.forEach(function (text) { sink.command(text); });
            waiting = [];
            users.forEach(function (use) { use(sink); });
            users = [];
        });
    }
    // For the other parts of this script: the channel's object, once there.
    function withSink(use) {
        if (sink) {
            use(sink);
            return;
        }
        users.push(use);
        connect();
    }
    function hex(text) {
        var out = '';
        for (var i = 0; i < text.length; ++i)
            out += ('000' + text.charCodeAt(i).toString(16)).slice(-4);
        return out;
    }
    function send(text) {
        if (sink) {
            sink.command(hex(text));
            return;
        }
        waiting.push(hex(text));
        connect();
    }
    var realLocation = window.location;
    var relay = {};
    Object.defineProperty(relay, 'href', {
        get: function () { return realLocation.href; },
        set: function (text) { send(String(text)); }
    });
    var rebuilt = [];
    function install() {
        ['PicOnclick', 'CBOnclick'].forEach(function (name) {
            var original = window[name];
            if (typeof original !== 'function' || rebuilt.indexOf(original) >= 0)
                return;
            var relayed = new Function('location', 'return ' + original.toString())(relay);
            rebuilt.push(relayed);
            window[name] = relayed;
        });
    }
    window.addEventListener('click', install, true);
    document.addEventListener('DOMContentLoaded', install);
    document.addEventListener('DOMContentLoaded', function () {
        withSink(function (sink) { sink.documentReady(); });
    });
    connect();

    pictureQueue(function (addresses) {
        withSink(function (sink) { sink.picturesInView(addresses); });
    });
})
