#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wire/Login.h"

// What a request handler sees: the camera, the login it arrived on, and where its answer goes.
namespace camsim {

class CSimCamera;
class CSession;
class CPlayback;

// One connection's login. Touched only on the connection's own strand.
struct CLoginState {
    bool bChallenged = false;   // LOGIN_HELLO answered, nonce valid
    bool bLoggedIn = false;
    bool bWatch = false;        // logged in with LOGIN_PROOF_WATCH: changes of the watched values are pushed
    std::string strUser;
    int32_t iChannel = 0;
    wire::Nonce nonce{};
    // Live stream of this login (frames are pushed on the login's connection).
    bool bLive = false;
    int32_t iLiveStream = -1;
    uint32_t uLiveStreamId = 0;
    bool bAudio = false;
    // SD-card playback of this login (one at a time); frames carry uPlaybackId.
    std::shared_ptr<CPlayback> pPlayback;
    uint32_t uPlaybackId = 0;
};

struct CCommandContext {
    CSimCamera& cam;
    CSession& session;
    CLoginState& login;
    std::vector<uint8_t> vecAnswer;        // answer payload when the result is 0
    std::function<void()> fnAfterAnswer;   // runs once the answer has left (reboot, move, ...)
    bool bCloseAfterAnswer = false;
};

// A handler returns the answer's result word (0 or a negative camera result).
using CommandHandler = int32_t (*)(CCommandContext& ctx, const uint8_t* pData, size_t nSize);

// The handler of a TCP request type, or null for a type the camera does not serve.
CommandHandler FindCommandHandler(uint16_t uType);

}  // namespace camsim
