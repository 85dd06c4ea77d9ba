// The replay's check that the system writes XML that every conforming reader takes: while one input runs, every
// document the platform XML reads and writes is given to libxml2; every document written before any document
// read was refused (a document read that is not well-formed may be written back as it came) must be
// well-formed.
#ifndef RO_TEST_CONFORMING_XML_H
#define RO_TEST_CONFORMING_XML_H

#include <Basis/BasisDef.h>

#include <mutex>
#include <string>

namespace RoTest
{
class ConformingXml
{
public:
    ConformingXml();
    ~ConformingXml();
    ConformingXml(const ConformingXml&) = delete;
    ConformingXml& operator=(const ConformingXml&) = delete;

    // Forgets what the previous input read and wrote.
    void BeginInput();
    // Empty when the input's documents pass; else what the conforming reader refused of a written document.
    std::string EndInput() const;
    // The input wrote a document before it read one that the conforming reader refused: it was judged.
    bool WrittenJudged() const;

private:
    static void Observe(kPointer receiver, kBool written, const void* data, kSize size);

    mutable std::mutex lock; // documents may be read and written on the threads of the code under test
    bool readRefused = false;
    bool writtenJudged = false;
    std::string writtenRefusal;
};
} // namespace RoTest

#endif
