#pragma once
// Connection status of a managed camera (the status byte of its row in the managed list) and the
// texts shown for it.

enum EConnectStatus : int {
    CONNECTED = 1,
    NOT_CONNECTED = 10,               // loaded or added without a login, not yet checked
    ERR_CONNECT_FAILED = 101,
    ERR_ACCOUNT_FAILED = 102,
    ERR_DEVICE_REFUSE = 103,
    KVSDK_ERROR_CONN_BROKEN = 104,
    ERR_UNKNOWN = 105,
};

// The text shown for a status (UTF-8): 0 and 1 "已连接"/"connected", 101 "连接失败"/"Connection
// failed", 102 "密码错误"/"Authentication failure", 103 "设备拒绝"/"Device refusal", 104
// "发生断线"/"Connection broken", everything else "未连接"/"disconnect".
const char* ConnectStatusText(int iStatus, bool bChinese);

// The text of CONNECTED in the given language (the device manager counts rows showing it).
inline const char* ConnectedText(bool bChinese) { return ConnectStatusText(CONNECTED, bChinese); }
