#pragma once
// Application services: quitting, the frame rate the window paces to, web addresses and the
// two folders the game reads and writes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ju {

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
    /// read-only content installed beside the executable
    const std::filesystem::path& streamingAssetsPath() const { return m_streamingPath; }
    void setStreamingAssetsPath(std::filesystem::path p) { m_streamingPath = std::move(p); }

private:
    bool m_quitRequested = false;
    int m_targetFrameRate = -1;
    std::function<void(const std::string&)> m_urlOpener;
    std::vector<std::string> m_openedUrls;
    std::filesystem::path m_dataPath;
    std::filesystem::path m_streamingPath;
};

}  // namespace ju
