// Called with the ticked pictures' addresses (PageTicks). Each box stands in
// its cell's table, whose picture is the <img> of that table (a picture the
// page's queue holds, or shows from its thumbnail's bytes, keeps its address
// in data-address). Run in a world of our own: the page's scripts can change
// nothing it uses.
(function (ticked) {
    var listed = new Set(ticked);
    function show() {
        var boxes = document.getElementsByName('ChkBox');
        for (var i = 0; i < boxes.length; ++i) {
            var cell = boxes[i].closest('table');
            var picture = cell ? cell.querySelector('img') : null;
            if (picture)
                boxes[i].checked = listed.has(picture.getAttribute('data-address') || picture.getAttribute('src'));
        }
    }
    // A document still being parsed has not all its boxes yet.
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', show);
    else
        show();
})
