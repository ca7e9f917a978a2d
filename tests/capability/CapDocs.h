#pragma once
// Small capability documents for the tests: a complete, valid document built from parts, so each case
// changes only the part it is about.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera/capability/CapabilityParser.h"

namespace capdocs {

struct CItem {
    std::string strName;
    std::string strValue;
};

inline std::string Item(const std::string& strName, const std::string& strValue)
{
    return "<Item><Name>" + strName + "</Name><Value>" + strValue + "</Value></Item>";
}

// A list element: ItemNum (as given, or the number of items when empty) then the items.
inline std::string List(const std::string& strTag, const std::vector<CItem>& vecItems, std::string strItemNum = {})
{
    if (strItemNum.empty()) {
        strItemNum = std::to_string(vecItems.size());
    }
    std::string str = "<" + strTag + "><ItemNum>" + strItemNum + "</ItemNum>";
    for (const CItem& item : vecItems) {
        str += Item(item.strName, item.strValue);
    }
    return str + "</" + strTag + ">";
}

inline std::string Channel(const std::string& strIndex, const std::string& strName, const std::string& strLists)
{
    return "<Channel><Index>" + strIndex + "</Index><Name>" + strName + "</Name>" + strLists + "</Channel>";
}

inline std::string MainLists()
{
    return List("Resolution", {{"1080P(1920*1080)", "3"}, {"HD720P(1280*720)", "2"}}) +
           List("FrameRate", {{"25fps", "13"}, {"30fps", "14"}, {"60fps", "16"}}) +
           List("VideoSource", {{"Foreground", "0"}, {"Middle", "1"}});
}

inline std::string SubLists()
{
    return List("Resolution", {{"D1(720*480)", "1"}}) + List("FrameRate", {{"15fps", "8"}});
}

// The parts of a document; Build() puts them together in the order cameras send them.
struct CDoc {
    std::string strRoot = "Capability";
    std::string strRtmp = "<RTMP><Num>4</Num></RTMP>";
    std::string strModel = "<Model><Name>QRA</Name></Model>";
    std::string strAudio =
        "<AudioEncoder>" + List("AudioInput", {{"MicIn", "1"}, {"LineIn", "2"}}) +
        List("SoundType", {{"Mono", "1"}, {"Stereo", "2"}}) + List("EncTypeSupported", {{"AAC", "1"}}) +
        List("BitrateList", {{"16kbps", "1"}, {"32kbps", "2"}, {"64kbps", "4"}}) +
        List("SampleRateList", {{"8kHz", "1"}, {"16kHz", "2"}}) + "</AudioEncoder>";
    std::string strEncode = List("EncTypeSupported", {{"H264", "1"}, {"H265", "2"}});
    std::string strProfile = List("H264ProfileSupported", {{"Baseline", "0"}, {"Main", "1"}, {"High", "2"}});
    std::string strRate = "<RateControl>" + List("RateType", {{"CBR", "0"}, {"VBR", "1"}}) + "</RateControl>";
    std::string strChannelNum = "<ChannelNum>2</ChannelNum>";
    std::string strChannels = Channel("0", "Main Stream", MainLists()) + Channel("1", "Sub Stream", SubLists());
    bool bVideo = true;

    std::string Build() const
    {
        std::string str = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + strRoot + ">" + strRtmp + strModel +
                          strAudio;
        if (bVideo) {
            str += "<VideoEncoder>" + strEncode + strProfile + strRate + strChannelNum + strChannels +
                   "</VideoEncoder>";
        }
        return str + "</" + strRoot + ">";
    }
};

// Parses a text as the camera library leaves it: NUL-terminated in a buffer of its own.
inline int Parse(const std::string& strText, std::shared_ptr<const CCapabilityRecord>& pRecord)
{
    std::vector<char> vec(strText.begin(), strText.end());
    vec.push_back('\0');
    return capability::_parse_capability(vec.data(), vec.size(), pRecord);
}

}  // namespace capdocs
