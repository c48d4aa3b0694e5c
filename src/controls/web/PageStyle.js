// Runs at document creation, so the style is there before the first picture
// is drawn; the document may not have its root yet, and then the style
// waits for it.
(function () {
    function add() {
        var root = document.documentElement;
        if (!root)
            return false;
        var style = document.createElement('style');
        style.textContent = 'img { object-fit: contain; object-position: center; }';
        root.appendChild(style);
        return true;
    }
    if (add())
        return;
    var watch = new MutationObserver(function () {
        if (add())
            watch.disconnect();
    });
    watch.observe(document, { childList: true });
})();
