#pragma once
#include <string>

#include "platform/ini/IniFile.h"

// The shared routines every screen calls.
namespace Funcoes {

// XOR with the build's seven-character key, skipping bytes equal to the key
// byte; the same call turns a scrambled text back.
std::string ScrambleText(const std::string& text);

// Scrambled settings values: two upper-case hexadecimal digits per byte. A
// stored value that is not an even number of hexadecimal digits is taken as
// plain text, as older files hold it.
std::string ReadScrambledIni(const qk::IniReader& ini, const std::string& section, const std::string& key,
                             const std::string& def = "");
void WriteScrambledIni(qk::IniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value);

}  // namespace Funcoes
