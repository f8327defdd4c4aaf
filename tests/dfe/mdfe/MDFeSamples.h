#pragma once
// Manifests the writer and reader tests start from, the test certificate's
// signature and the official schemas as judge.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/mdfe/MDFe.h"
#include "dfe/mdfe/MDFeW.h"
#include "dfe/runtime/TimeZoneConf.h"

namespace qk::mdfe::samples {

// A road manifest (layout 3.00, homologation) of an issuer carrying its own
// cargo from São Paulo to Rio de Janeiro: one tractor with one driver, one
// loading and one unloading municipality with one NF-e, and its totals.
void FillRoad(TMDFe& mdfe);
// A valid 44-digit access key of another document of that model.
std::string AccessKey(int model, int number);

// What one generation gave.
struct Written {
    bool ok = false;
    std::string xml;
    std::vector<std::string> alerts;
};
// Writes the document with a fresh writer, set up first by `setUp`.
Written Write(TMDFe& mdfe, const std::function<void(TMDFeW&)>& setUp = {});
// Reads the text into the model with a fresh reader.
void Read(const std::string& xml, TMDFe& into);

// The text signed with the test certificate, as the component signs it.
std::string Sign(const std::string& xml, const std::string& document = "MDFe",
                 const std::string& element = "infMDFe");

struct SchemaCheck {
    bool valid = false;
    std::string output;  // what xmllint reported
};
// The folder of the manifest's schemas: the copy installed beside the program.
std::string SchemaFolder();
SchemaCheck ValidateWithSchema(const std::string& xml, const std::string& schema = "mdfe_v3.00.xsd");
// The modal group inside infModal, cut out with the namespace the modal's
// schema expects ("" when there is none).
std::string ModalContent(const std::string& xml);
// The MDFe element (or the whole mdfeProc) through `xmllint --c14n`.
std::string Canonical(const std::string& xml, const std::string& root = "MDFe");

// The text of the first element of that name after `from` ("" when absent).
std::string ElementText(const std::string& xml, const std::string& tag, std::size_t from = 0);
int Count(const std::string& text, const std::string& piece);
std::string Joined(const std::vector<std::string>& lines, const char* separator = "\n");

// Date-times carry the offsets of the built-in state table, on a fixed zone.
class ManifestTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    TTimeZoneConf saved_;
};

}  // namespace qk::mdfe::samples
