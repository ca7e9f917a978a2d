/*
 * Maps a camera library error code to a connection status byte and logs the choice; negative codes
 * are also logged at level 1 with the resulting status.
 */
#include "registry/model/ConnectStatus.h"
#include "registry/monitor/DeviceMonitor.h"

#include "ZOVezovAza.h"

int _trans_dev_errcode2status(int iErrCode)
{
    int iStatus = ERR_UNKNOWN;
    if (iErrCode == 0) {
        PrintLog(3, "_trans_dev_errcode2status 0  :CONNECTED");
        iStatus = CONNECTED;
    } else if (iErrCode == -4 || iErrCode == -5) {
        PrintLog(3, "_trans_dev_errcode2status  <-4, -5> :ERR_CONNECT_FAILED");
        iStatus = ERR_CONNECT_FAILED;
    } else if (iErrCode == -16) {
        PrintLog(3, "_trans_dev_errcode2status  <-16> :ERR_ACCOUNT_FAILED");
        iStatus = ERR_ACCOUNT_FAILED;
    } else if (iErrCode == -68) {
        PrintLog(3, "_trans_dev_errcode2status  <-68> :KVSDK_ERROR_CONN_BROKEN");
        iStatus = KVSDK_ERROR_CONN_BROKEN;
    } else if (iErrCode > 0 || iErrCode >= -24) {
        PrintLog(3, "_trans_dev_errcode2status  <-1, -23,  -24> :ERR_DEVICE_REFUSE");
        iStatus = ERR_DEVICE_REFUSE;
    } else {
        PrintLog(3, "_trans_dev_errcode2status  < > : 105ERR_UNKNOWN");
        iStatus = ERR_UNKNOWN;
    }
    if (iErrCode < 0)
        PrintLog(1, "CDialogDeviceManager::_trans_dev_errcode2status ERR_code %d , ERR_STATUS %d ", iErrCode, iStatus);
    return iStatus;
}
