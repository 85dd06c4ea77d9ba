#include "ConformingXml.h"

#include <BasisTest/kXmlObserver.h>

#include <libxml/parser.h>

#include <algorithm>
#include <climits>

namespace RoTest
{
namespace
{
// Empty when libxml2 reads the text as a well-formed document (no network, no entity substitution); else its
// message with the line.
std::string WellFormedError(const void* data, kSize size)
{
    if (size > INT_MAX)
        return "too large to judge";
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return "no parser context";
    xmlDocPtr document = xmlCtxtReadMemory(context, (const char*)data, (int)size, nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::string error;
    if (!document || !context->wellFormed)
    {
        const xmlError* last = xmlCtxtGetLastError(context);
        error = last && last->message ? last->message : "not well-formed\n";
        if (last)
            error += "  at line " + std::to_string(last->line) + "\n";
    }
    xmlFreeDoc(document);
    xmlFreeParserCtxt(context);
    return error;
}
} // namespace

ConformingXml::ConformingXml()
{
    xmlInitParser();
    BasisTest_ObserveXml(&ConformingXml::Observe, this);
}

ConformingXml::~ConformingXml()
{
    BasisTest_ObserveXml(nullptr, nullptr);
}

void ConformingXml::BeginInput()
{
    std::lock_guard<std::mutex> hold(lock);
    readRefused = false;
    writtenJudged = false;
    writtenRefusal.clear();
}

std::string ConformingXml::EndInput() const
{
    std::lock_guard<std::mutex> hold(lock);
    return writtenRefusal;
}

bool ConformingXml::WrittenJudged() const
{
    std::lock_guard<std::mutex> hold(lock);
    return writtenJudged;
}

void ConformingXml::Observe(kPointer receiver, kBool written, const void* data, kSize size)
{
    ConformingXml* check = static_cast<ConformingXml*>(receiver);
    std::lock_guard<std::mutex> hold(check->lock);

    // Once a document read was refused, what is written after it may hold what it held, as it came; a document
    // read back after it was written does not excuse it.
    if (check->readRefused || (written && !check->writtenRefusal.empty()))
        return;
    check->writtenJudged = check->writtenJudged || written;
    const std::string error = WellFormedError(data, size);
    if (error.empty())
        return;
    if (!written)
        check->readRefused = true;
    else
        check->writtenRefusal = error + std::string((const char*)data, std::min<kSize>(size, 400));
}
} // namespace RoTest
