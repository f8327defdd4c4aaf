// Settings files: untouched lines come back byte for byte, and every value
// reads in every kind.
#include "fuzz/FuzzInput.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    const auto document = qk::detail::IniDocument::Parse(text);
    qk::fuzz::Require(document.Serialize() == text, "an INI text read and written again is the same text");
    qk::MemIniFile ini(text);
    for (const std::string& section : ini.ReadSections())
        for (const std::string& key : ini.ReadSection(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
            ini.ReadFloat(section, key, 0);
        }
    return 0;
}
