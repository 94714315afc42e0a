#include "platform/app.h"

#include <algorithm>

namespace ju {

void Application::openUrl(std::string_view url) {
    m_openedUrls.emplace_back(url);
    if (m_urlOpener) m_urlOpener(m_openedUrls.back());
}

void Application::setFocused(bool focused) {
    if (focused == m_focused) return;
    m_focused = focused;
    // A listener may come or go while it hears the change: tell the ones present now.
    const std::vector<FocusListener*> listeners = m_focusListeners;
    for (FocusListener* l : listeners)
        if (std::find(m_focusListeners.begin(), m_focusListeners.end(), l) != m_focusListeners.end())
            l->onFocusChanged(focused);
}

void Application::addFocusListener(FocusListener* listener) {
    if (listener && std::find(m_focusListeners.begin(), m_focusListeners.end(), listener) == m_focusListeners.end())
        m_focusListeners.push_back(listener);
}

void Application::removeFocusListener(FocusListener* listener) { std::erase(m_focusListeners, listener); }

}  // namespace ju
