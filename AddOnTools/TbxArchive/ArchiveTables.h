/*
 * The archive tool's parameters and outputs as data; the description, the tests and the update read them
 * from here.
 *
 * ARCHIVE_PARAMS(X): X(NAME, LABEL, KIND, NUMBER, TEXT, OPTIONAL) in description order. KIND is the kit's
 * parameter kind (0 integer, 1 float, 2 Boolean, 3 text); NUMBER is the default of the first three
 * kinds, TEXT the default of a text. TEXT is an expression read where the description is made: the two
 * credentials come from the archive's settings (`settings`, a RoBridgeSettings).
 */
#ifndef ARCHIVE_TABLES_H
#define ARCHIVE_TABLES_H

/* Names double as string keys: the update finds parameters by the same text, so a rename must also
   reach its lookups and the option and minimum tables, where the compiler notices no mismatch. The
   two rows labelled "FTP Password" differ in role: ftpServerPassword is kept hidden as storage,
   ftpServerPasswordShown is the entry field. ReadSensor repeats the sensor address and port
   defaults for the non-custom case, so change both together. While toolVersion is still 0, an
   update derives the upload switches from ftpUploadFormat: its default 0 gives recording on,
   picture off and picture format 1, replacing the default 2. */
#define ARCHIVE_PARAMS(X)                                                                                       \
    X(toolVersion, "toolVersion", 0, 0, "", 1)                                                                  \
    X(ftpServerTest, "Operation", 0, 0, "", 1)                                                                  \
    X(ftpEnable, "FTP Enable", 2, 0, "", 0)                                                                     \
    X(ftpServerIp, "FTP Server IP", 3, 0, "192.168.2.3", 0)                                                     \
    X(ftpServerPort, "FTP Server Port", 0, 22, "", 0)                                                           \
    X(ftpConnectionType, "FTP Server Type", 0, 1, "", 1)                                                        \
    X(ftpCredentials, "FTP Credentials", 2, 0, "", 1)                                                           \
    X(ftpServerUsername, "FTP Username", 3, 0, settings.ftpServerUsername, 0)                                   \
    X(ftpServerPassword, "FTP Password", 3, 0, settings.ftpServerPassword, 0)                                   \
    X(ftpServerPasswordShown, "FTP Password", 3, 0, settings.ftpServerPassword, 1)                              \
    X(ftpServerDnsIp, "DNS Server IP", 3, 0, "0.0.0.0", 1)                                                      \
    X(ftpMaxQueueSize, "Max Queue Size (MB)", 0, 100, "", 1)                                                    \
    X(ftpMeasurementFailedRule, "Measurement Fail Rule", 0, 0, "", 0)                                           \
    X(ftpMeasurementFailedId, "Measurement Fail Measurement ID", 0, 0, "", 0)                                   \
    X(ftpUploadFilePathFormat, "File Path Format", 0, 0, "", 1)                                                 \
    X(ftpServerFilePath, "File Path", 3, 0, "", 0)                                                              \
    X(ftpServerFilePathNG, "File Path NG", 3, 0, "/home/qolbavi/Bad", 1)                                        \
    X(ftpUploadFileNamePrefixMeasurement, "File Name Prefix Measurement", 2, 0, "", 1)                          \
    X(ftpUploadFileNamePrefixMeasurementId, "Prefix Measurement ID", 0, 0, "", 1)                               \
    X(ftpUploadFileNamePrefix, "File Name Prefix", 3, 0, "", 1)                                                 \
    X(ftpUploadFileNameSuffix, "File Name Suffix", 3, 0, "", 1)                                                 \
    X(ftpUploadFileNameAppendGoodNG, "File Name Append Measurement Decision", 2, 0, "", 1)                      \
    X(ftpUploadRule, "Upload Rule", 0, 3, "", 0)                                                                \
    X(ftpUploadMeasurementId, "Upload Measurement ID", 0, 0, "", 0)                                             \
    X(ftpUploadFormat, "Upload Format", 0, 0, "", 0)                                                            \
    X(ftpUploadRec, "Upload Recording", 2, 1, "", 1)                                                            \
    X(ftpUploadPic, "Upload Picture", 2, 0, "", 1)                                                              \
    X(ftpUploadPicFormat, "Upload Picture Format", 0, 2, "", 1)                                                 \
    X(ftpUploadMeasurement, "Upload Measurement", 2, 0, "", 1)                                                  \
    X(ftpUploadMeasurementFormat, "Upload Measurement Format", 0, 1, "", 1)                                     \
    X(logEnable, "Log Enable", 2, 0, "", 1)                                                                     \
    X(logDestination, "Log Destination", 0, 0, "", 1)                                                           \
    X(logFileWrites, "Log File Writes", 2, 0, "", 1)                                                            \
    X(autoColorScale, "Auto Color Scale", 2, 1, "", 0)                                                          \
    X(manualColorScaleMin, "Color Scale Min", 1, 0, "", 0)                                                      \
    X(manualColorScaleMax, "Color Scale Max", 1, 0, "", 0)                                                      \
    X(customSensorConfiguration, "Custom Sensor Configuration", 2, 0, "", 1)                                    \
    X(sensorIp, "Sensor IP", 3, 0, "127.0.0.1", 0)                                                              \
    X(sensorControlPort, "Sensor Control Port", 0, 3190, "", 0)                                                 \
    X(sensorDataPort, "Sensor Data / Public Port", 0, 3196, "", 0)                                              \
    X(sensorHealthPort, "Sensor Health Port", 0, 3194, "", 0)                                                   \
    X(sensorUpgradePort, "Sensor Upgrade Port", 0, 3192, "", 0)

/* X(NAME, VALUE, LABEL): the options of the integer parameters, each parameter's in the order offered. */
#define ARCHIVE_PARAM_OPTIONS(X)                                                                                \
    X(ftpServerTest, 0, "Normal")                                                                               \
    X(ftpServerTest, 1, "Test FTP Server")                                                                      \
    X(ftpServerTest, 3, "Update Sensors and Outputs")                                                           \
    X(ftpConnectionType, 0, "FTP")                                                                              \
    X(ftpConnectionType, 1, "SFTP")                                                                             \
    X(ftpMeasurementFailedRule, 0, "Any Measurement Failed")                                                    \
    X(ftpMeasurementFailedRule, 1, "All Measurements Failed")                                                   \
    X(ftpMeasurementFailedRule, 2, "Specific Measurement Failed")                                               \
    X(ftpUploadFilePathFormat, 0, "Same Path for OK and NG")                                                    \
    X(ftpUploadFilePathFormat, 1, "Separate Path for OK and NG")                                                \
    X(ftpUploadRule, 0, "Any Measurement Failed")                                                              \
    X(ftpUploadRule, 1, "All Measurements Failed")                                                             \
    X(ftpUploadRule, 2, "Specific Measurement Failed")                                                         \
    X(ftpUploadRule, 3, "Always")                                                                               \
    X(ftpUploadFormat, 0, "Raw")                                                                                \
    X(ftpUploadFormat, 1, "Picture")                                                                            \
    X(ftpUploadFormat, 2, "Raw & Picture")                                                                      \
    X(ftpUploadPicFormat, 2, "PNG")                                                                             \
    X(ftpUploadPicFormat, 1, "BMP")                                                                             \
    X(ftpUploadMeasurementFormat, 1, "Xml")                                                                     \
    X(ftpUploadMeasurementFormat, 2, "Csv")                                                                     \
    X(ftpUploadMeasurementFormat, 3, "Xml & Csv")                                                               \
    X(logDestination, 0, "None")                                                                                \
    X(logDestination, 1, "Local File")

/* X(NAME, MINIMUM): integer parameters with a lower limit. */
#define ARCHIVE_PARAM_MINIMA(X) X(ftpMaxQueueSize, 0)

/* X(NAME, LABEL, VALUE, TYPE): the outputs in index order; VALUE is the dashboard field published, read
   as TYPE before it becomes a double. */
#define ARCHIVE_OUTPUTS(X)                                                                                      \
    X(sensorServiceState, "Sensor Service State", sensorServiceState, k32u)                                     \
    X(sensorState, "Sensor State", sensorState, k32u)                                                           \
    X(ftpState, "FTP State", ftpState, k32u)                                                                    \
    X(ftpStateReason, "FTP State Reason", ftpStateReason, k32u)                                                 \
    X(uptime, "Up time", uptime, k32u)                                                                          \
    X(encoderValue, "Encoder Value", encoderValue, k64s)                                                        \
    X(frameCount, "Frame Count", frameCount, k32u)                                                              \
    X(ftpUploadRuleMetCount, "FTP Upload Rule Met Count", ftpUploadRuleMetCount, k32u)                          \
    X(ftpClientArchiveRequestCount, "FTP Archive Request Count", ftpClientArchiveRequestCount, k32u)            \
    X(ftpClientArchiveSuccessCount, "FTP Archive Success Count", ftpClientArchiveSuccessCount, k32u)            \
    X(ftpClientQueueCount, "FTP Queue Count", ftpClientQueueCount, k32u)                                        \
    X(ftpClientArchiveFailCount, "FTP Archive Fail Count", ftpClientArchiveFailCount, k32u)

#endif
