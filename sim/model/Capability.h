#pragma once
#include <string>
#include <string_view>

#include "model/ModelCatalog.h"

// The capability document a camera hands out: an XML text describing its encoders, written from the
// model's stream lists in the order the client's reader needs (ItemNum before the Items, the Channel
// elements last inside VideoEncoder). The variants reproduce the broken documents some cameras send.
namespace camsim {

enum class ECapVariant {
    kNormal,
    kNone,              // the request fails
    kMalformed,         // not well-formed XML
    kNoVideoEncoder,
    kChannelNum0,
    kChannelNum11,
    kItemNumMore,       // more Items than ItemNum in a required list
    kItemNumFewer,      // fewer Items than ItemNum
    kNoRtmp,
    kRtmp2,
    kNoFrameRate,       // channels without FrameRate
    kSixChannels,
};

// "normal", "none", "malformed", "no-video-encoder", "channelnum-0", "channelnum-11", "itemnum-more",
// "itemnum-fewer", "no-rtmp", "rtmp-2", "no-framerate", "six-channels".
const char* CapVariantName(ECapVariant e);
bool ParseCapVariant(std::string_view text, ECapVariant& e);
std::string CapVariantList();

// bChinese: item and channel names in Chinese (UTF-8), else English. kNone gives an empty text.
std::string BuildCapability(const CModelInfo& model, bool bChinese, ECapVariant eVariant);

}  // namespace camsim
