// What tbx-run prints: the tool's description and configuration, and the results of each frame, as a
// table or as JSON.
#ifndef TBX_RUN_REPORT_H
#define TBX_RUN_REPORT_H

#include <TbxHost/Plugin.h>
#include <TbxHost/Records.h>

#include <cstdio>
#include <string>
#include <vector>

struct RunReport
{
    const TbxHost::Plugin* plugin = nullptr;
    std::string typeName;
    const TbxKit::ToolInfoModel* description = nullptr;
    std::string input;
    kStatus configStatus = kOK;
    TbxHost::ConfigRecord config;
    std::vector<std::string> log; // lines logged outside frames
    std::vector<TbxHost::FrameRecord> frames;
};

void PrintTable(const RunReport& report, FILE* out);
std::string ReportJson(const RunReport& report);

// Names of codes for people: "surface", "valid", "no anchor" ...
std::string DataTypeName(TbxDataType type);
std::string DecisionName(k8u decision);

#endif
