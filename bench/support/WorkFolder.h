#pragma once
// The client's working folder for one benchmark run: a fresh folder with the skin pictures linked
// in, a Config.ini with the language, the managed camera list written by vantrel-camlist, the
// virtual cameras' state folder, and the offscreen window system's screen set-up.
#include <string>

namespace bench {

class CWorkFolder {
public:
    CWorkFolder() = default;
    ~CWorkFolder();   // removes the folder unless Keep() was called
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    // A new folder below strParent (empty: the temporary folder). 0 made; 1 not.
    int Make(const std::string& strParent);
    // img3 -> strSkinDir, so the client finds its pictures from the working folder. 0; 1 no such
    // folder; 2 the link could not be made.
    int LinkSkin(const std::string& strSkinDir) const;
    // Config.ini with [General] language (cn / en). 0; 1 not written.
    int WriteConfig(const std::string& strLanguage) const;
    // The offscreen window system's set-up: one screen of iWidth x iHeight. 0; 1 not written.
    int WriteScreenConfig(int iWidth, int iHeight) const;
    // CameraList.dat for nCameras cameras from strFirstIp on, at iPort, admin / admin, through
    // vantrel-camlist. 0; 1 the tool failed.
    int WriteCameraList(const std::string& strCamlist, const std::string& strFirstIp, int nCameras, int iPort) const;

    void Keep() { m_bKeep = true; }
    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& strName) const { return m_strPath + "/" + strName; }
    std::string ConfigPath() const { return File("Config.ini"); }
    std::string ScreenConfigPath() const { return File("offscreen.json"); }
    std::string CamerasPath() const { return File("cameras"); }

private:
    std::string m_strPath;
    bool m_bKeep = false;
};

}  // namespace bench
