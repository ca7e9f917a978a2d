/*
 * Builds the capability XML text a camera answers with from its model's encoder capability lists,
 * and maps the variant enum to and from its command-line names. BuildCapability drives a small
 * string writer, CXmlOut, which appends tags in call order without escaping, so element order in
 * the output is exactly the order of the calls; _channel writes one Channel element through the
 * same writer. Each variant changes one point of the normal document: a count written wrong, an
 * element left out, channels repeated, or the finished text cut short. The three name functions
 * all walk kNames, so a variant needs a row there to be named or parsed.
 */
#include "model/Capability.h"

#include <algorithm>

#include "model/StreamCaps.h"

namespace camsim {

namespace {

// One row of the variant table; psz is the text used to name the variant and printed by
// CapVariantList.
struct CVariantName {
    ECapVariant e;
    const char* psz;
};

// Row order is the order CapVariantList prints the names in.
constexpr CVariantName kNames[] = {
    {ECapVariant::kNormal, "normal"},
    {ECapVariant::kNone, "none"},
    {ECapVariant::kMalformed, "malformed"},
    {ECapVariant::kNoVideoEncoder, "no-video-encoder"},
    {ECapVariant::kChannelNum0, "channelnum-0"},
    {ECapVariant::kChannelNum11, "channelnum-11"},
    {ECapVariant::kItemNumMore, "itemnum-more"},
    {ECapVariant::kItemNumFewer, "itemnum-fewer"},
    {ECapVariant::kNoRtmp, "no-rtmp"},
    {ECapVariant::kRtmp2, "rtmp-2"},
    {ECapVariant::kNoFrameRate, "no-framerate"},
    {ECapVariant::kSixChannels, "six-channels"},
};

// Item names and channel names are our own constants: plain text without markup characters.
class CXmlOut {
public:
    // bChinese picks which of each option's two names is written; one document uses one language
    // throughout.
    explicit CXmlOut(bool bChinese) : m_bChinese(bChinese) {}

    // Open writes no newline and Close ends with one, so each closing tag ends a line while leaves
    // run together.
    void Open(const char* pszTag) { m_str += "<" + std::string(pszTag) + ">"; }
    void Close(const char* pszTag) { m_str += "</" + std::string(pszTag) + ">\n"; }
    void Leaf(const char* pszTag, const std::string& strText)
    {
        // Text goes in unescaped, which is why names must hold no markup characters.
        m_str += "<" + std::string(pszTag) + ">" + strText + "</" + pszTag + ">";
    }
    void Leaf(const char* pszTag, int iValue) { Leaf(pszTag, std::to_string(iValue)); }

    // A list: ItemNum first, then only Items. iItemNum < 0 writes the true count.
    void List(const char* pszTag, const std::vector<COption>& vec, int iItemNum = -1)
    {
        Open(pszTag);
        // ItemNum comes before the Items and may disagree with them on purpose. Example: three
        // codings with kItemNumMore give ItemNum 2 followed by three Item elements.
        Leaf("ItemNum", iItemNum < 0 ? static_cast<int>(vec.size()) : iItemNum);
        for (const COption& o : vec) {
            Open("Item");
            Leaf("Name", m_bChinese ? o.pszChinese : o.pszEnglish);
            Leaf("Value", o.iValue);
            Close("Item");
        }
        Close(pszTag);
    }

    // Returned by reference so BuildCapability can seed the XML declaration and cut the text for
    // kMalformed.
    std::string& Text() { return m_str; }
    bool Chinese() const { return m_bChinese; }

private:
    bool m_bChinese;
    std::string m_str;
};

// Writes one Channel: its Index, its name in the writer's language, the Resolution list, FrameRate
// only when bFrameRate is set, and VideoSource only when the channel has any.
void _channel(CXmlOut& x, int iIndex, const CChannelCaps& ch, bool bFrameRate)
{
    x.Open("Channel");
    x.Leaf("Index", iIndex);
    x.Leaf("Name", x.Chinese() ? ch.pszChineseName : ch.pszEnglishName);
    x.List("Resolution", ch.vecResolutions);
    if (bFrameRate) {
        x.List("FrameRate", ch.vecFrameRates);
    }
    if (!ch.vecVideoSources.empty()) {
        x.List("VideoSource", ch.vecVideoSources);
    }
    x.Close("Channel");
}

}  // namespace

// Linear scan of kNames; a value without a row reads as "normal".
const char* CapVariantName(ECapVariant e)
{
    for (const CVariantName& n : kNames) {
        if (n.e == e) {
            return n.psz;
        }
    }
    return "normal";
}

// Exact, case-sensitive match against the table names; e is left untouched when nothing matches.
bool ParseCapVariant(std::string_view text, ECapVariant& e)
{
    for (const CVariantName& n : kNames) {
        if (text == n.psz) {
            e = n.e;
            return true;
        }
    }
    return false;
}

std::string CapVariantList()
{
    std::string str;
    for (const CVariantName& n : kNames) {
        // No comma before the first name.
        str += str.empty() ? "" : ",";
        str += n.psz;
    }
    return str;
}

std::string BuildCapability(const CModelInfo& model, bool bChinese, ECapVariant eVariant)
{
    // An empty string is the failed request; nothing else is built.
    if (eVariant == ECapVariant::kNone) {
        return {};
    }
    const CEncoderCaps& caps = EncoderCaps(model);
    CXmlOut x(bChinese);
    x.Text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x.Open("Capability");
    if (eVariant != ECapVariant::kNoRtmp) {
        x.Open("RTMP");
        // Num comes from the model unless kRtmp2 forces 2.
        x.Leaf("Num", eVariant == ECapVariant::kRtmp2 ? 2 : model.iRtmpTargets);
        x.Close("RTMP");
    }
    x.Open("Model");
    x.Leaf("Name", model.pszModel);
    x.Close("Model");

    x.Open("AudioEncoder");
    x.List("AudioInput", caps.vecAudioInputs);
    x.List("SoundType", caps.vecSoundTypes);
    x.List("EncTypeSupported", caps.vecAudioEncodings);
    x.List("BitrateList", caps.vecAudioBitrates);
    x.List("SampleRateList", caps.vecSampleRates);
    x.Close("AudioEncoder");

    if (eVariant != ECapVariant::kNoVideoEncoder) {
        x.Open("VideoEncoder");
        if (eVariant == ECapVariant::kItemNumMore) {
            x.List("EncTypeSupported", caps.vecCodings, static_cast<int>(caps.vecCodings.size()) - 1);
        } else {
            x.List("EncTypeSupported", caps.vecCodings);
        }
        if (eVariant == ECapVariant::kItemNumFewer) {
            x.List("H264ProfileSupported", caps.vecProfiles, static_cast<int>(caps.vecProfiles.size()) + 1);
        } else {
            x.List("H264ProfileSupported", caps.vecProfiles);
        }
        x.Open("RateControl");
        x.List("RateType", caps.vecRateTypes);
        x.Close("RateControl");

        // A copy, so kSixChannels can pad it by repeating the last channel until there are six; a
        // model with six or more channels is unchanged. back() needs the model to have at least
        // one channel.
        std::vector<CChannelCaps> vecChannels = caps.vecChannels;
        if (eVariant == ECapVariant::kSixChannels) {
            while (vecChannels.size() < 6) {
                vecChannels.push_back(caps.vecChannels.back());
            }
        }
        // ChannelNum normally equals the number of Channel elements written; kChannelNum0 and
        // kChannelNum11 change only this number, and every Channel element below is still written.
        int iChannelNum = static_cast<int>(vecChannels.size());
        if (eVariant == ECapVariant::kChannelNum0) {
            iChannelNum = 0;
        } else if (eVariant == ECapVariant::kChannelNum11) {
            iChannelNum = 11;
        }
        x.Leaf("ChannelNum", iChannelNum);
        for (size_t i = 0; i < vecChannels.size(); ++i) {
            _channel(x, static_cast<int>(i), vecChannels[i], eVariant != ECapVariant::kNoFrameRate);
        }
        x.Close("VideoEncoder");
    }
    x.Close("Capability");
    if (eVariant == ECapVariant::kMalformed) {
        // Cut inside an element and leave the document open.
        std::string& str = x.Text();
        // Keeps the first two thirds of the finished text, e.g. 900 bytes become 600, then appends
        // an unfinished tag so the document neither closes nor parses.
        str.resize(str.size() * 2 / 3);
        str += "<Channel><Index>0</Ind";
    }
    return x.Text();
}

}  // namespace camsim
