#pragma once
// Document utilities of the fiscal runtime: composing the access key and the
// checks of export, drawback, RECOPI and NVE numbers, the CSRT hash and the
// municipality look-ups.

#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

namespace qk {
class TIbgeLookup;
}

namespace qk::QkDFeUtil {

// The 44-digit key. A numeric code of 0 or -1 is drawn at random; a code below
// -1 stands for an explicit zero and is written as eight zeros.
std::string GenerateAccessKey(int cUF, const DateTime& emission, std::string_view cnpjCpf, int series, int number,
                              int emissionType, int numericCode, int model);
int GenerateRandomCode(int documentNumber);
// A stored key is kept while its year and month are the emission's: a changed
// date calls for a new key while the document is not yet authorised.
bool KeyFollowsEmission(std::string_view key, const DateTime& emission);
std::string FormatAccessKey(std::string_view key);       // groups of four digits
std::string FormatDocumentNumber(std::string_view text); // "NNN.NNN.NNN"
bool IsXmlSigned(std::string_view xml);
// A time of an authority's answer as the logs show it: "dd/mm/yyyy hh:nn:ss",
// or nothing when the answer had none.
std::string AnswerTime(const DateTime& d);

// The year checks compare with `currentYear` (this year unless a caller says).
bool IsValidExportRegistration(std::string_view text, int currentYear = DateTime::Today().Year());
bool IsValidDrawback(std::string_view text, int currentYear = DateTime::Today().Year());
bool IsValidRecopi(std::string_view text);
bool IsValidNve(std::string_view text);

// The technical responsible's hash: Base64 of the SHA-1 digest of the CSRT
// followed by the access key (28 characters).
std::string ComputeCsrtHash(std::string_view csrt, std::string_view accessKey);

// The one look-up of the run, created on first use. Each call places its cache
// file in `cacheFolder` (the program's folder when empty), keeping the file's
// name ("QkIBGE.txt" until someone names another).
TIbgeLookup& GetIbgeLookup(std::string_view cacheFolder);
// The first city found: its name ("" when none) or its code (0 when none).
// The state is not needed to find a code and is ignored there.
std::string GetMunicipalityName(std::string_view uf, int code, std::string_view cacheFolder);
int GetMunicipalityCode(std::string_view name, std::string_view uf, std::string_view cacheFolder);

}  // namespace qk::QkDFeUtil
