/*
 * The plain records that pass between the archive tool, the bridge and its services, and their
 * enumerations. Every record but RoBridge is a value record, copied whole; text fields are bounded
 * and always terminated by whoever writes them.
 */
#ifndef RO_BRIDGE_DEF_H
#define RO_BRIDGE_DEF_H

#include <Basis/Basis.h>
#include <Basis/Threads/kMsgQueue.h>
#include <Basis/Threads/kSemaphore.h>
#include <Basis/Threads/kThread.h>
#include <RoBridge/RoBridgeUploadRefusals.h>

/* The enumerations, one X(enumeration, enumerator, value) per line; every enumeration is 32-bit. */
#define RO_BRIDGE_ENUMERATORS(X)                                                          \
    X(RoBridgeDeviceState, BRIDGE_DEVICE_STATE_IDLE, 0)                                   \
    X(RoBridgeDeviceState, BRIDGE_DEVICE_STATE_CONNECTED, 1)                              \
    X(RoBridgeDeviceState, BRIDGE_DEVICE_STATE_DISCONNECTED, 2)                           \
    X(RoBridgeNetworkType, BRIDGE_NETWORK_TYPE_DHCP, 0)                                   \
    X(RoBridgeNetworkType, BRIDGE_NETWORK_TYPE_MANUAL, 1)                                 \
    X(FtpClientConnectionType, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 0)                    \
    X(FtpClientConnectionType, FTP_CLIENT_CONNECTION_TYPE_SFTP, 1)                        \
    X(FtpServerConnectFailReason, FTP_SERVER_FAIL_NONE, 0)                                \
    X(FtpServerConnectFailReason, FTP_SERVER_FAIL_SERVER_IP, 1)                           \
    X(FtpServerConnectFailReason, FTP_SERVER_FAIL_CONNECT, 2)                             \
    X(FtpServerConnectFailReason, FTP_SERVER_FAIL_LOGIN, 3)                               \
    X(FtpServerConnectFailReason, FTP_SERVER_FAIL_PING, 4)                                \
    X(FtpServerConnectFailReason, FTP_SERVER_FAIL_CONNECTING, 5)                          \
    X(FtpUploadRuleType, FTP_UPLOAD_ANY_MEASUREMENT_FAILED, 0)                            \
    X(FtpUploadRuleType, FTP_UPLOAD_ALL_MEASUREMENT_FAILED, 1)                            \
    X(FtpUploadRuleType, FTP_UPLOAD_SPECIFIC_MEASUREMENT_FAILED, 2)                       \
    X(FtpUploadRuleType, FTP_UPLOAD_ALWAYS, 3)                                            \
    X(FtpMeasurementFailedRuleType, FTP_MEASUREMENT_FAIL_RULE_ANY_MEASUREMENT_FAILED, 0)  \
    X(FtpMeasurementFailedRuleType, FTP_MEASUREMENT_FAIL_RULE_ALL_MEASUREMENT_FAILED, 1)  \
    X(FtpMeasurementFailedRuleType, FTP_MEASUREMENT_FAIL_RULE_SPECIFIC_MEASUREMENT_FAILED, 2) \
    X(FtpUploadPicFormat, FTP_UPLOAD_PIC_FORMAT_NONE, 0)                                  \
    X(FtpUploadPicFormat, FTP_UPLOAD_PIC_FORMAT_BMP, 1)                                   \
    X(FtpUploadPicFormat, FTP_UPLOAD_PIC_FORMAT_PNG, 2)                                   \
    X(FtpUploadFilePathFormat, FTP_UPLOAD_FILE_PATH_FORMAT_DEFAULT, 0)                    \
    X(FtpUploadFilePathFormat, FTP_UPLOAD_FILE_PATH_FORMAT_SORT_NG, 1)                    \
    X(FtpUploadMeasurementFormat, FTP_UPLOAD_MEASUREMENT_FORMAT_NONE, 0)                  \
    X(FtpUploadMeasurementFormat, FTP_UPLOAD_MEASUREMENT_FORMAT_XML, 1)                   \
    X(FtpUploadMeasurementFormat, FTP_UPLOAD_MEASUREMENT_FORMAT_CSV, 2)                   \
    X(FtpUploadMeasurementFormat, FTP_UPLOAD_MEASUREMENT_FORMAT_XML_AND_CSV, 3)           \
    X(LogDestination, LOG_DESTINATION_NONE, 0)                                            \
    X(LogDestination, LOG_DESTINATION_LOCAL, 1)                                           \
    X(LogDestination, LOG_DESTINATION_FTP, 2)                                             \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_IDLE, 0)                               \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_STOP, 1)                               \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_START, 2)                              \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_STATIONARY_ALIGNMENT, 3)               \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_MOVING_ALIGNMENT, 4)                   \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_CLEAR_ALIGNMENT, 5)                    \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_LOAD_JOB_FILE, 6)                      \
    X(RoBridgeSensorCommand, BRIDGE_SENSOR_COMMAND_SOFTWARE_TRIGGER, 7)                   \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_IDLE, 0)                  \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING, 1)            \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_COMPLETED_OK, 2)          \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_COMPLETED_ERROR, 3)       \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_BUSY, 4)                  \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_SENSOR_DISCONNECTED, 5)   \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_INVALID_COMMAND, 6)       \
    X(RoBridgeSensorCommandStatus, BRIDGE_SENSOR_COMMAND_STATUS_ERROR, 7)                 \
    X(BridgeCommandType, BRIDGE_UPDATE_CONFIG, 0)                                         \
    X(BridgeCommandType, BRIDGE_WRITE_SENSOR_COMMAND, 1)                                  \
    X(BridgeCommandType, BRIDGE_WRITE_SENSOR_COMMAND_STATUS, 2)                           \
    X(BridgeCommandType, BRIDGE_UPDATE_JOB, 3)                                            \
    X(BridgeCommandType, BRIDGE_UPDATE_OUTPUTS, 4)                                        \
    X(BridgeCommandType, BRIDGE_DESTROY, 5)

#define RO_BRIDGE_ENUMERATIONS(X)                                                         \
    X(RoBridgeDeviceState) X(RoBridgeNetworkType) X(FtpClientConnectionType)              \
    X(FtpServerConnectFailReason) X(FtpUploadRuleType) X(FtpMeasurementFailedRuleType)    \
    X(FtpUploadPicFormat) X(FtpUploadFilePathFormat) X(FtpUploadMeasurementFormat)        \
    X(LogDestination) X(RoBridgeSensorCommand) X(RoBridgeSensorCommandStatus)             \
    X(BridgeCommandType)

#define RO_BRIDGE_DECLARE_ENUMERATION(NAME) typedef k32s NAME;
#define RO_BRIDGE_DECLARE_ENUMERATOR(TYPE, NAME, VALUE) constexpr TYPE NAME = VALUE;
RO_BRIDGE_ENUMERATIONS(RO_BRIDGE_DECLARE_ENUMERATION)
RO_BRIDGE_ENUMERATORS(RO_BRIDGE_DECLARE_ENUMERATOR)
#undef RO_BRIDGE_DECLARE_ENUMERATION
#undef RO_BRIDGE_DECLARE_ENUMERATOR

/* One network interface setting; used only by the bridge's configuration files. */
typedef struct RoBridgeNetworking
{
    RoBridgeNetworkType networkType;
    kText32 networkIp;
    kText64 networkSubnet;
    kText64 networkGateway;
} RoBridgeNetworking;

/* The bridge configuration, in its binding field order. */
typedef struct RoBridgeCfg
{
    kBool sensorEnable;
    kText32 sensorIp;
    k32u sensorControlPort;
    k32u sensorDataPort;
    k32u sensorHealthPort;
    k32u sensorUpgradePort;
    kBool autoColorScale;
    k64f manualColorScaleMax;
    k64f manualColorScaleMin;
    RoBridgeNetworking networking[2];
    kBool ftpEnable;
    kText32 ftpServerIp;
    kText32 ftpServerDnsIp;
    k32u ftpServerPort;
    kText32 ftpServerUsername;
    kText32 ftpServerPassword;
    FtpUploadFilePathFormat ftpUploadFilePathFormat;
    kText64 ftpServerFilePath;
    kText64 ftpServerFilePathNG;
    FtpClientConnectionType ftpServerType;
    k32u ftpMaxQueueSize;
    FtpUploadRuleType ftpUploadRule;
    k32u ftpUploadMeasurementId;
    FtpMeasurementFailedRuleType ftpMeasurementFailedRule;
    k32u ftpMeasurementFailedId;
    kBool ftpUploadRec;
    kBool ftpUploadPic;
    FtpUploadPicFormat ftpUploadPicFormat;
    kText32 ftpUploadFileNamePrefix;
    kText32 ftpUploadFileNameSuffix;
    kBool ftpUploadFileNameAppendGoodNG;
    kBool ftpUploadFileNamePrefixMeasurement;
    k32u ftpUploadFileNamePrefixMeasurementId;
    kBool ftpUploadMeasurement;
    k32u ftpUploadMeasurementFormat; /* an FtpUploadMeasurementFormat value */
    kBool suppressLog;
    LogDestination logDestination;
    kBool ethercatEnable;
    k32u ethercatMeasurementCountCfg;
    k32u ethercatMeasurementQueueCountCfg;
    kText32 bridgeAdminPassword;
    kText32 bridgeTechPassword;
} RoBridgeCfg;

/* The bridge's published state and counters; all zero at construction. */
typedef struct RoBridgeDashboard
{
    RoBridgeDeviceState sensorServiceState;
    k32s sensorState; /* a RoState value */
    RoBridgeDeviceState ftpState;
    FtpServerConnectFailReason ftpStateReason;
    RoBridgeDeviceState ethercatState;
    k32u uptime;
    k64s encoderValue;
    k32u bridgeMemoryUsage;
    k32u bridgeMemoryCapacity;
    k32u frameCount;
    k32u ftpUploadRuleMetCount;
    k32u ftpClientArchiveRequestCount;
    k32u ftpClientArchiveSuccessCount;
    k32u ftpClientArchiveFailCount;
    k64s processTime1;
    k64s processTime2;
    k64s processTime3;
    k64s processTime4;
    k64s processTime5;
    k64s processTime6;
    k64s processTime7;
    k64s processTime8;
    k32u ftpClientQueueCount;
    k32u measurementUpdateRate;
    k32u measurementBufferFailCount;
} RoBridgeDashboard;

/* The sensor-command status block; sensorState is RO_STATE_OFFLINE (1) at construction. */
typedef struct RoBridgeSensorCommandRead
{
    k32u sensorSerial;
    k32u sensorState;       /* a RoState value */
    k32u lastSensorCommand; /* a RoBridgeSensorCommand value */
    RoBridgeSensorCommandStatus lastSensorCommandStatus;
    kText64 currentConfigName;
} RoBridgeSensorCommandRead;

/* One sensor command; configName names the job of BRIDGE_SENSOR_COMMAND_LOAD_JOB_FILE. */
typedef struct RoBridgeSensorCommandWrite
{
    k32u command; /* a RoBridgeSensorCommand value */
    kText64 configName;
} RoBridgeSensorCommandWrite;

typedef struct BridgeCommandUpdateConfig
{
    RoBridgeCfg newCfg;
} BridgeCommandUpdateConfig;

typedef struct BridgeCommandWriteSensorCommand
{
    RoBridgeSensorCommandWrite writeSensorCommand;
} BridgeCommandWriteSensorCommand;

typedef struct BridgeCommandWriteSensorCommandStatus
{
    kStatus sensorReturnStatus;
} BridgeCommandWriteSensorCommandStatus;

typedef union BridgeCommandData
{
    BridgeCommandUpdateConfig updateConfig;                        /* BRIDGE_UPDATE_CONFIG, BRIDGE_UPDATE_OUTPUTS */
    BridgeCommandWriteSensorCommand sensorWriteCommand;            /* BRIDGE_WRITE_SENSOR_COMMAND */
    BridgeCommandWriteSensorCommandStatus sensorWriteCommandStatus; /* BRIDGE_WRITE_SENSOR_COMMAND_STATUS */
} BridgeCommandData;

/* The item of the bridge's command queue, copied whole. */
typedef struct BridgeCommand
{
    BridgeCommandType command;
    BridgeCommandData data;
} BridgeCommand;

/* Words of the frame stamp in a RoBridgeMeasurementData. */
#define RO_BRIDGE_STAMP_WORDS 14

/* One frame of measurements for the field-bus export. The record owns both arrays; a record whose
   arrays could not be allocated keeps its itemCount and null arrays, and is never written through. */
typedef struct RoBridgeMeasurementData
{
    k32u itemCount;
    k32s* measurements; /* 1000 x value, indexed by measurement id */
    k8u* decisions;     /* decision bytes as received, same index */
    k32u stampData[RO_BRIDGE_STAMP_WORDS];
} RoBridgeMeasurementData;

struct FtpClientService;
struct SensorService;

/* The bridge object, one per process. The semaphore (the bridge lock) guards cfg, dashboard,
   readSensorCommand, measurementData, the two measurement queues, measurementDataCopyCountLive and
   uploadRefusals. */
typedef struct RoBridge
{
    RoBridgeCfg cfg;
    RoBridgeDashboard dashboard;
    struct FtpClientService* ftpClient;
    struct SensorService* sensorService;
    kMsgQueue commandQueue;             /* of BridgeCommand */
    kMsgQueue measurementDataQueueFree; /* of RoBridgeMeasurementData: empty buffers */
    kMsgQueue measurementDataQueueBusy; /* of RoBridgeMeasurementData: filled buffers, oldest first */
    kThread commandThread;
    kSemaphore semaphore;
    RoBridgeSensorCommandRead readSensorCommand;
    RoBridgeMeasurementData measurementData;
    k32u measurementDataCopyCountLive;
    k32u ethercatMeasurementCount;
    k32u ethercatMeasurementQueueCount;
    kAlloc allocator; /* of the record itself */
    RoBridgeUploadRefusals uploadRefusals; /* uploads the upload service did not queue, for the log */
} RoBridge;

#endif
