/*
 * Connects C++ to the browser page through small JavaScript functions compiled in with EM_JS.
 * Requests go out through the js_ functions, which copy strings and bytes out of the program's
 * memory before they return, so callers may free theirs at once. Answers that come later return
 * through the two exported quorvane_page_ functions and the visibility callback, which pass them
 * to the handlers kept in g_events and g_chosen. An unset handler means the event is dropped.
 */
#include "engine/web/WebPage.h"

#include <cstdlib>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine::webpage {

namespace {

Events g_events;
// Stays set after it has run, so whatever it captures lives until the next pickFile().
std::function<void(ChosenFile)> g_chosen;

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_events.visibility) g_events.visibility(e->hidden != 0);
    return EM_FALSE;
}

// clang-format off
EM_JS(int, js_open_url, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    // With 'noopener' the browser gives no window back even when it opened one.
    return 1;
});

// The write finishes after this returns, so 1 means only that it was started.
EM_JS(int, js_set_clipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn('Clipboard: the browser refused the text (' + e + ')');
    });
    return 1;
});

// The caller owns the returned buffer and must free it. The list fr-CA, fr becomes "fr_CA:fr", 8
// bytes, plus one for the terminator that lengthBytesUTF8 does not count.
EM_JS(char*, js_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                    : [navigator.language || ''];
    var s = list.filter(function(l) { return l; }).map(function(l) { return l.replace('-', '_'); }).join(':');
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// canShare is asked about this very file, because a browser may share text but not files. In the
// fallback the object URL is released a minute later, since releasing it right after the click
// could cut the download off.
EM_JS(int, js_share, (const char* text, const unsigned char* png, int size, const char* name), {
    var t = UTF8ToString(text);
    var fileName = UTF8ToString(name);
    var bytes = HEAPU8.slice(png, png + size);
    var file = new File([bytes], fileName, {type: 'image/png'});
    if (navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
        navigator.share({files: [file], text: t}).catch(function(e) {
            console.warn('Share: ' + e);
        });
        // Returned while the share sheet is still open; a player who closes it ends up in the
        // catch above, not in the fallback.
        return 1;
    }
    var url = URL.createObjectURL(file);
    var a = document.createElement('a');
    a.href = url;
    a.download = fileName;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(t).catch(function(e) {
            console.warn('Clipboard: the browser refused the text (' + e + ')');
        });
    return 0;
});

EM_JS(void, js_download, (const unsigned char* data, int size, const char* name, const char* type), {
    var file = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(type)});
    var url = URL.createObjectURL(file);
    var a = document.createElement('a');
    a.href = url;
    a.download = UTF8ToString(name);
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

// The limit is a double because JavaScript numbers are doubles, which hold whole sizes exactly up
// to 2 to the 53rd.
EM_JS(void, js_pick_file, (const char* accept, double maxBytes), {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = UTF8ToString(accept);
    input.style.display = 'none';
    input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        var hand = function(bytes, tooLarge) {
            var n = bytes ? bytes.length : 0;
            // An empty or too large file passes a null pointer and size 0; only the tooLarge flag
            // tells them apart. HEAPU8 is read after _malloc because growing the memory can
            // replace that view.
            var p = n ? _malloc(n) : 0;
            if (n) HEAPU8.set(bytes, p);
            Module.ccall('quorvane_page_file_chosen', null, ['string', 'number', 'number', 'number'],
                         [file.name, p, n, tooLarge ? 1 : 0]);
            // The buffer lives only for the call above, so the C++ side has to copy the bytes
            // before it returns.
            if (p) _free(p);
        };
        // Checked before reading, so an oversized file is never loaded; one of exactly maxBytes is
        // still read.
        if (file.size > maxBytes) { hand(null, true); return; }
        file.arrayBuffer().then(function(b) { hand(new Uint8Array(b), false); }, function(e) {
            console.warn('File: the browser could not read ' + file.name + ' (' + e + ')');
        });
    });
    document.body.appendChild(input);
    input.click();
});

EM_JS(void, js_arm_back, (), {
    if (!window.history || !history.pushState) return;
    // One entry above the page's own: the back gesture takes it away and the page stays.
    history.pushState({quorvane: 1}, '');
    window.addEventListener('popstate', function() {
        // Going back has just used up the extra entry, so it is pushed again before C++ is told,
        // ready for the next gesture. pushState does not itself fire popstate, so this cannot
        // loop.
        history.pushState({quorvane: 1}, '');
        Module.ccall('quorvane_page_back', null, [], []);
    });
});
// clang-format on

} // namespace

// The script finds this by its name as a string, so a rename must be made in both places.
// EMSCRIPTEN_KEEPALIVE stops the linker from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_page_file_chosen(const char* name, const unsigned char* data, int size,
                                                               int tooLarge) {
    if (!g_chosen) return;
    ChosenFile file;
    file.name = name ? name : "";
    if (data && size > 0) file.bytes.assign(data, data + size);
    file.tooLarge = tooLarge != 0;
    g_chosen(std::move(file));
}

extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_page_back() {
    if (g_events.back) g_events.back();
}

bool openUrl(const std::string& url, std::string& error) {
    if (js_open_url(url.c_str())) return true;
    error = "the browser blocked the new tab";
    return false;
}

bool setClipboard(const std::string& text, std::string& error) {
    if (js_set_clipboard(text.c_str())) return true;
    error = "this page has no clipboard access (it needs a secure address)";
    return false;
}

std::string preferredLocales() {
    char* p = js_languages();
    std::string s = p ? p : "";
    // Pairs with the _malloc in js_languages; freeing null does nothing.
    std::free(p);
    return s;
}

// False is not a failure: it means the picture went out as a download instead.
bool sharePicture(const std::string& text, std::span<const std::uint8_t> png, const std::string& fileName) {
    return js_share(text.c_str(), png.data(), static_cast<int>(png.size()), fileName.c_str()) != 0;
}

void download(std::span<const std::uint8_t> bytes, const std::string& fileName, const std::string& type) {
    js_download(bytes.data(), static_cast<int>(bytes.size()), fileName.c_str(), type.c_str());
}

void pickFile(const std::string& accept, std::size_t maxBytes, std::function<void(ChosenFile)> chosen) {
    // Stored before the picker opens, because the answer arrives through g_chosen in a later
    // browser event.
    g_chosen = std::move(chosen);
    js_pick_file(accept.c_str(), static_cast<double>(maxBytes));
}

void listen(Events events) {
    // The handlers are in place before either event source is connected, so the first event
    // already finds them.
    g_events = std::move(events);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    js_arm_back();
}

} // namespace engine::webpage
