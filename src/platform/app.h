#pragma once
// Application services: quitting, the frame rate the window paces to, web addresses and the
// two folders the game reads and writes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ju {

/// Hears the app gain and lose the input focus (a phone call, the app switcher).
class FocusListener {
public:
    virtual ~FocusListener() = default;
    /// called by the Application when the focus changes, on the main thread
    virtual void onFocusChanged(bool focused) = 0;
};

class Application {
public:
    /// asks the app to end after this frame
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    /// frames per second the window paces to; -1 for the display's rate. Game time is unaffected.
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    /// Hands a web address to the host (the window opens a browser; headless runs only record it).
    void openUrl(std::string_view url);
    void setUrlOpener(std::function<void(const std::string&)> opener) { m_urlOpener = std::move(opener); }
    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }

    /// where the game keeps its files (preferences, save file, analytics)
    const std::filesystem::path& persistentDataPath() const { return m_dataPath; }
    void setPersistentDataPath(std::filesystem::path p) { m_dataPath = std::move(p); }
    /// Why nothing may be written to the data folder in this session (another game owns it), empty
    /// when writing is allowed. Set by the app at start-up; every writer of the folder refuses then.
    const std::string& writesRefused() const { return m_writesRefused; }
    void refuseWrites(std::string why) { m_writesRefused = std::move(why); }
    /// Called by a writer of the game's own files (the runner's save) after it logged that a write
    /// failed or was refused: the tools then exit saying the session did not keep everything.
    void noteWriteFailure() { ++m_writeFailures; }
    int writeFailures() const { return m_writeFailures; }
    /// read-only content installed beside the executable
    const std::filesystem::path& streamingAssetsPath() const { return m_streamingPath; }
    void setStreamingAssetsPath(std::filesystem::path p) { m_streamingPath = std::move(p); }

    /// the device locale's name, such as "en_US" or "de_DE"; fixed by the app at start-up
    const std::string& locale() const { return m_locale; }
    void setLocale(std::string locale) { m_locale = std::move(locale); }

    /// whether the app has the input focus; the host (window, scenario player) reports changes
    bool focused() const { return m_focused; }
    /// tells every focus listener when the focus changes; a repeated value changes nothing
    void setFocused(bool focused);
    void addFocusListener(FocusListener* listener);
    void removeFocusListener(FocusListener* listener);

private:
    bool m_quitRequested = false;
    int m_targetFrameRate = -1;
    std::function<void(const std::string&)> m_urlOpener;
    std::vector<std::string> m_openedUrls;
    std::filesystem::path m_dataPath;
    std::filesystem::path m_streamingPath;
    std::string m_writesRefused;
    int m_writeFailures = 0;
    std::string m_locale = "en_US";
    bool m_focused = true;
    std::vector<FocusListener*> m_focusListeners;
};

}  // namespace ju
