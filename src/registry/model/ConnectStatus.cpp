/*
 * Maps a connection status code to its English or Chinese display text. 0 reads like CONNECTED,
 * and any unlisted code, NOT_CONNECTED and ERR_UNKNOWN included, reads as not connected.
 */
#include "registry/model/ConnectStatus.h"

const char* ConnectStatusText(int iStatus, bool bChinese)
{
    switch (iStatus) {
    case 0:
    case CONNECTED:
        return bChinese ? "已连接" : "connected";
    case ERR_CONNECT_FAILED:
        return bChinese ? "连接失败" : "Connection failed";
    case ERR_ACCOUNT_FAILED:
        return bChinese ? "密码错误" : "Authentication failure";
    case ERR_DEVICE_REFUSE:
        return bChinese ? "设备拒绝" : "Device refusal";
    case KVSDK_ERROR_CONN_BROKEN:
        return bChinese ? "发生断线" : "Connection broken";
    default:
        return bChinese ? "未连接" : "disconnect";
    }
}
