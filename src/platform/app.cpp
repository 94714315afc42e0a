#include "platform/app.h"

namespace ju {

void Application::openUrl(std::string_view url) {
    m_openedUrls.emplace_back(url);
    if (m_urlOpener) m_urlOpener(m_openedUrls.back());
}

}  // namespace ju
