/*
 * Loads the screenshot into memory and takes one of three ways out: the text alone, the share
 * sheet, or a download with a notice. Each way is logged, but the share sheet gives the player no
 * notice.
 */
#include "engine/web/WebShare.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/desktop/DesktopShare.h"
#include "engine/web/WebPage.h"

namespace engine {

void WebShare::share(const SharedIntent& intent) {
    std::vector<std::uint8_t> png;
    if (!intent.streamFile.empty()) {
        std::ifstream in(intent.streamFile, std::ios::binary);
        // A file that cannot be opened yields no bytes, so it takes the same path as an unnamed
        // one.
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (png.empty()) {
        // Nothing to attach: the text alone, as the desktop does.
        m_app.setClipboard(intent.text);
        const std::string notice = "Text copied; the screenshot was not saved (there is no picture)";
        m_log.warning("Share: " + notice);
        if (m_notice) m_notice(notice);
        return;
    }
    const std::string name = DesktopShare::datedName(m_app.productName(), std::time(nullptr));
    // False selects the download notice; this method itself saves and copies nothing on that path.
    if (webpage::sharePicture(intent.text, png, name)) {
        m_log.info("Share: handed to the system's share sheet");
        return;
    }
    const std::string notice = "Screenshot saved to " + name + ", text copied";
    m_log.info("Share: " + notice + " (downloaded)");
    if (m_notice) m_notice(notice);
}

} // namespace engine
